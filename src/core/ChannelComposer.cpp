#include "core/ChannelComposer.h"

using namespace Qt::StringLiterals;

namespace {

// The kind of columns listed; no selection gives no piece.
QString typePiece(ChannelType type)
{
    switch (type) {
    case ChannelType::None:
        return {};
    case ChannelType::Top:
        return u" type='top'"_s;
    case ChannelType::SameLevel:
        return u" type='self'"_s;
    case ChannelType::Children:
        return u" type='son'"_s;
    }
    return {};
}

// A quoted attribute present only when its box is not empty, its text copied as typed.
QString quotedPiece(const QString &label, const QString &text, QChar quote = u'\'')
{
    return text.isEmpty() ? QString() : label + text + quote;
}

} // namespace

ChannelResult ComposeChannel(const ChannelRequest &request)
{
    // A column and a parent column would give the tag two typeid attributes: refuse.
    if (!request.columnId.isEmpty() && !request.parentId.isEmpty()) {
        return {std::nullopt,
                Message{u"搞混了！上级栏目和本级栏目请不要一次出现，只能填一个空。"_s, MessageIcon::Warning,
                        u"导航栏目调用野心太大，失败"_s}};
    }
    // The parent column is given with the same attribute as the column.
    return {u"{dede:channel"_s + typePiece(request.type) + quotedPiece(u" typeid ='"_s, request.columnId)
                + quotedPiece(u" typeid ='"_s, request.parentId) + quotedPiece(u" row ='"_s, request.count)
                + quotedPiece(u" currentstyle=\""_s, request.currentStyle, u'"') + u"}"_s
                + u"\r\n\r\n"_s + u"<a href='[field:typelink/]'>[field:typename/]</a> "_s + u"\r\n\r\n\r\n\r\n"_s
                + u"{/dede:channel}"_s,
            std::nullopt};
}
