#include "core/ListComposer.h"

#include "core/Numbers.h"
#include "core/Utf8CutLength.h"

using namespace Qt::StringLiterals;

QString ComposeList(const ListRequest &request)
{
    // The tag counts the title in bytes, so the box asks for characters and the tag receives the
    // bytes: twice as many in GBK, the UTF-8 cut's length in UTF-8. Row count and page size go in
    // as typed.
    const double characters = ReadNumber(request.titleLength);
    const QString titleLength = NumberText(
        request.charset == HeaderBytes::Utf8 ? Utf8CutLength(characters) : Twice(characters));
    return u"{dede:list row='"_s + request.rowCount + u"' pagesize='"_s + request.pageSize + u"' titlelen='"_s
        + titleLength + u"'}"_s + u"\r\n\r\n"_s + u"<a href='[field:arcurl/]'>[field:title/]</a>"_s + u"\r\n\r\n"_s
        + u"{/dede:list}"_s;
}
