#include "core/ListComposer.h"

#include "core/Numbers.h"
#include "core/Utf8CutLength.h"

using namespace Qt::StringLiterals;

QString ComposeList(const ListRequest &request)
{
    // The tag counts the title in bytes, so the box asks for characters and the tag receives the
    // bytes: twice as many in GBK, the UTF-8 cut's length in UTF-8. Row count and page size go in
    // as typed.
    const auto bytes = [&request](const QString &characters) {
        const double count = ReadNumber(characters);
        return NumberText(request.charset == HeaderBytes::Utf8 ? Utf8CutLength(count) : Twice(count));
    };
    const QString titleLength = bytes(request.titleLength);
    // A list page's rows carry the document's pubdate and its whole description; the summary is
    // cut here, in the same bytes as the title.
    const QString date = request.date ? u" [field:pubdate function=\"MyDate('Y-m-d',@me)\"/]"_s : QString();
    const QString summary = request.summary
        ? u"\r\n<p>[field:description function='cn_substr(@me,"_s + bytes(request.summaryLength) + u")'/]</p>"_s
        : QString();
    return u"{dede:list row='"_s + request.rowCount + u"' pagesize='"_s + request.pageSize + u"' titlelen='"_s
        + titleLength + u"'}"_s + u"\r\n\r\n"_s + u"<a href='[field:arcurl/]'>[field:title/]</a>"_s + date + summary
        + u"\r\n\r\n"_s + u"{/dede:list}"_s;
}
