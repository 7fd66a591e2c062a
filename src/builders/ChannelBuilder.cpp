#include "builders/ChannelBuilder.h"

#include "runtime/Services.h"

using namespace Qt::StringLiterals;

namespace {

// The kind of columns listed, by item of 组合框_导航属性; no selection (-1) gives no piece.
const QStringList kTypePieces = {u" type='top'"_s, u" type='self'"_s, u" type='son'"_s};

// A quoted attribute present only when its box is not empty, its text copied as typed.
QString QuotedPiece(const QString &label, const QString &text)
{
    return IsEmptyText(text) ? QString() : JoinText({label, text, u"'"_s});
}

} // namespace

void BuildChannelTag(Window &window)
{
    const QString columnId = ReadProperty(window, u"编辑框_导航栏目ID", Content);
    const QString parentId = ReadProperty(window, u"编辑框_导航上级栏目", Content);
    const QString count = ReadProperty(window, u"编辑框_导航栏目数", Content);
    const QString type = kTypePieces.value(ReadProperty(window, u"组合框_导航属性", SelectedIndex));

    // A column and a parent column would give the tag two typeid attributes: refuse, and leave
    // the output box as it is.
    if (!IsEmptyText(columnId) && !IsEmptyText(parentId)) {
        ShowMessage(u"搞混了！上级栏目和本级栏目请不要一次出现，只能填一个空。"_s, WarningIcon,
                    u"导航栏目调用野心太大，失败"_s);
        return;
    }
    // The parent column is given with the same attribute as the column.
    WriteProperty(window, u"编辑框_标签输出1", Content,
                  JoinText({u"{dede:channel"_s, type, QuotedPiece(u" typeid ='"_s, columnId),
                            QuotedPiece(u" typeid ='"_s, parentId), QuotedPiece(u" row ='"_s, count), u"}"_s,
                            u"\r\n\r\n"_s, u"<a href='[field:typelink/]'>[field:typename/]</a> "_s,
                            u"\r\n\r\n\r\n\r\n"_s, u"{/dede:channel}"_s}));
}

QList<Binding> ChannelBindings()
{
    return {{u"按钮_生成导航"_s, BuildChannelTag}};
}
