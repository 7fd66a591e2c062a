#include "core/ListComposer.h"

#include "core/Numbers.h"

using namespace Qt::StringLiterals;

QString ComposeList(const ListRequest &request)
{
    // The tag counts the title in bytes and a Chinese character takes two, so the box asks for
    // characters and the tag receives twice as many. Row count and page size go in as typed.
    const QString titleLength = NumberText(Twice(ReadNumber(request.titleLength)));
    // A list page's rows carry the document's pubdate and its whole description; the summary is
    // cut here, in the same bytes as the title.
    const QString date = request.date ? u" [field:pubdate function=\"MyDate('Y-m-d',@me)\"/]"_s : QString();
    const QString summary = request.summary
        ? u"\r\n<p>[field:description function='cn_substr(@me,"_s
            + NumberText(Twice(ReadNumber(request.summaryLength))) + u")'/]</p>"_s
        : QString();
    return u"{dede:list row='"_s + request.rowCount + u"' pagesize='"_s + request.pageSize + u"' titlelen='"_s
        + titleLength + u"'}"_s + u"\r\n\r\n"_s + u"<a href='[field:arcurl/]'>[field:title/]</a>"_s + date + summary
        + u"\r\n\r\n"_s + u"{/dede:list}"_s;
}
