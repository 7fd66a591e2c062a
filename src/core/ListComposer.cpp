#include "core/ListComposer.h"

#include "core/Numbers.h"

using namespace Qt::StringLiterals;

QString ComposeList(const ListRequest &request)
{
    // The tag counts the title in bytes and a Chinese character takes two, so the box asks for
    // characters and the tag receives twice as many. Row count and page size go in as typed.
    const QString titleLength = NumberText(Twice(ReadNumber(request.titleLength)));
    return u"{dede:list row='"_s + request.rowCount + u"' pagesize='"_s + request.pageSize + u"' titlelen='"_s
        + titleLength + u"'}"_s + u"\r\n\r\n"_s + u"<a href='[field:arcurl/]'>[field:title/]</a>"_s + u"\r\n\r\n"_s
        + u"{/dede:list}"_s;
}
