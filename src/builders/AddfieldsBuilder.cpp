#include "builders/AddfieldsBuilder.h"

#include "runtime/Services.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// By item of the sort combo box; any other index (none selected) adds no attribute.
const QStringList kSortAttributes = {
    u" orderby='pubdate'"_s, // 日期排列
    u" orderway='desc'"_s,   // 顺序排列
    u" orderway='asc'"_s,    // 倒序排列
};

const std::array<QString, 5> kFieldNameBoxes = {
    u"编辑框_字段名1"_s, u"编辑框_字段名2"_s, u"编辑框_字段名3"_s, u"编辑框_字段名4"_s, u"编辑框_字段名5"_s,
};

// "字段名N 调用：  [field:name /]", N being the box's number; empty for an empty box.
QString CallLine(int boxNumber, const QString &name)
{
    if (IsEmptyText(name))
        return {};
    return JoinText({u"字段名"_s, ToText(boxNumber), u" 调用：  [field:"_s, name, u" /]"_s});
}

} // namespace

QString ComposeAddfieldsTag(const AddfieldsRequest &request)
{
    QStringList namedFields;
    for (const QString &name : request.fieldNames) {
        if (!IsEmptyText(name))
            namedFields.append(name);
    }
    const QString column =
        IsEmptyText(request.columnId) ? QString() : JoinText({u" typeid='"_s, request.columnId, u"'"_s});
    const QString openingTag =
        JoinText({u"{dede:arclist addfields='"_s, namedFields.join(u','), u"' row='"_s, request.rowCount,
                  u"' channelid='"_s, request.channelTypeId, u"'"_s, kSortAttributes.value(request.sortIndex), column,
                  u"}"_s});

    // Opening tag, the five call lines and the closing tag: every box keeps its place, named or not.
    QStringList pieces = {openingTag};
    for (int box = 1; box <= int(request.fieldNames.size()); ++box)
        pieces.append(CallLine(box, request.fieldNames[box - 1]));
    pieces.append(u"{/dede:arclist}"_s);
    return pieces.join(u"\r\n\r\n"_s);
}

void BuildAddfieldsTag(Window &window)
{
    AddfieldsRequest request;
    request.channelTypeId = ReadProperty(window, u"编辑框_频道类型ID", Content);
    if (IsEmptyText(request.channelTypeId))
        ShowMessage(u"请到 内容模型管理 查看该频道的ID "_s, ErrorIcon, u"频道类型ID(channelid)没有填"_s);
    request.columnId = ReadProperty(window, u"编辑框_自定义栏目", Content);
    for (std::size_t box = 0; box < kFieldNameBoxes.size(); ++box)
        request.fieldNames[box] = ReadProperty(window, kFieldNameBoxes[box], Content);
    request.sortIndex = ReadProperty(window, u"组合框_自定义字段排序", SelectedIndex);
    request.rowCount = ReadProperty(window, u"编辑框_自定义条数", Content);
    WriteProperty(window, u"编辑框_自定义字段", Content, ComposeAddfieldsTag(request));
}

void AddfieldsSortChanged(Window &)
{
}

QList<Binding> AddfieldsBindings()
{
    return {
        {u"按钮_自定义生成"_s, BuildAddfieldsTag},
        {u"组合框_自定义字段排序"_s, AddfieldsSortChanged},
    };
}
