#include "builders/ListBuilder.h"

#include "runtime/Services.h"

using namespace Qt::StringLiterals;

void BuildListTag(Window &window)
{
    // Row count and page size go into the tag as typed.
    const QString rows = ReadProperty(window, u"编辑框_列表条数", Content);
    const double titleChars = ToNumber(ReadProperty(window, u"编辑框_列表标题字数", Content));
    const QString pageSize = ReadProperty(window, u"编辑框_分页大小", Content);
    // The tag counts the title in bytes and a Chinese character takes two, so the box asks for
    // characters and the tag receives twice as many.
    const QString titleLength = ToText(ToNumber(titleChars * 2.0));
    const QString openingTag = JoinText({u"{dede:list row='"_s, rows, u"' pagesize='"_s, pageSize,
                                         u"' titlelen='"_s, titleLength, u"'}"_s});
    const QString loopBody = ToText(u"<a href='[field:arcurl/]'>[field:title/]</a>"_s);
    const QString block = JoinText({openingTag, u"\r\n\r\n"_s, loopBody, u"\r\n\r\n"_s, u"{/dede:list}"_s});
    WriteProperty(window, u"编辑框_列表页面", Content, block);
}

QList<Binding> ListBuilderBindings()
{
    return {{u"按钮4"_s, BuildListTag}};
}
