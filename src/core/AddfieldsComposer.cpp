#include "core/AddfieldsComposer.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The sort attribute; none selected adds no attribute. "顺序排列" writes desc and "倒序排列" asc,
// as the form always has.
QString sortAttribute(AddfieldsSort sort)
{
    switch (sort) {
    case AddfieldsSort::None:
        return {};
    case AddfieldsSort::ByDate:
        return u" orderby='pubdate'"_s;
    case AddfieldsSort::InOrder:
        return u" orderway='desc'"_s;
    case AddfieldsSort::Reversed:
        return u" orderway='asc'"_s;
    }
    return {};
}

// "字段名N 调用：  [field:name /]", N being the box's number; empty for an empty box.
QString callLine(int boxNumber, const QString &name)
{
    if (name.isEmpty())
        return {};
    return u"字段名"_s + QString::number(boxNumber) + u" 调用：  [field:"_s + name + u" /]"_s;
}

} // namespace

AddfieldsResult ComposeAddfields(const AddfieldsRequest &request)
{
    AddfieldsResult result;
    if (request.channelTypeId.isEmpty())
        result.message = Message{u"请到 内容模型管理 查看该频道的ID "_s, MessageIcon::Critical, u"频道类型ID(channelid)没有填"_s};

    QStringList namedFields;
    for (const QString &name : request.fieldNames) {
        if (!name.isEmpty())
            namedFields.append(name);
    }
    const QString column = request.columnId.isEmpty() ? QString() : u" typeid='"_s + request.columnId + u"'"_s;
    const QString openingTag = u"{dede:arclist addfields='"_s + namedFields.join(u',') + u"' row='"_s
        + request.rowCount + u"' channelid='"_s + request.channelTypeId + u"'"_s
        + sortAttribute(request.sort) + column + u"}"_s;

    // Every box keeps its place, named or not.
    QStringList pieces = {openingTag};
    for (int box = 1; box <= int(request.fieldNames.size()); ++box)
        pieces.append(callLine(box, request.fieldNames[std::size_t(box - 1)]));
    pieces.append(u"{/dede:arclist}"_s);
    result.text = pieces.join(u"\r\n\r\n"_s);
    return result;
}
