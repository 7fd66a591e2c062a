// Page "列表标签" on the real widgets: the list block of generateListButton from the three boxes into
// listOutput, and the copy button. The composer's own table is in tests/core; the picks in
// tests/pickers.
#include "support/MainWindowFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Object name of the output box that generateListButton writes and copyListButton copies.
const QString kOutput = u"listOutput"_s;
// What follows the opening tag when neither the date nor the summary is checked: a blank line, the
// title link, a blank line and the closing tag, joined by CR LF.
const QString kRest = u"\r\n\r\n<a href='[field:arcurl/]'>[field:title/]</a>\r\n\r\n{/dede:list}"_s;

} // namespace

class ListPageTest : public QObject {
    Q_OBJECT

private slots:
    // The boxes as the form starts give row 20, page size 20 and titlelen 30, a 112-byte block in
    // GBK, with no message.
    void initialValues()
    {
        MainWindowFixture f;
        f.click(u"generateListButton");
        const QString block = f.content(kOutput);
        QCOMPARE(block, u"{dede:list row='20' pagesize='20' titlelen='30'}"_s + kRest);
        QCOMPARE(GbkSize(block), 112);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Every box away from its initial value.
    void everyInputReachesTheBlock_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<QString>("openingTag");
        // Title length 10 comes out as titlelen='20', doubled; the tag orders row, pagesize,
        // titlelen whatever order the boxes are typed in.
        QTest::newRow("numbers") << u"8"_s << u"10"_s << u"15"_s << u"{dede:list row='8' pagesize='15' titlelen='20'}"_s;
        // Rows " 8" keeps its space and page size "abc" is written as typed, while title length
        // 2.25 is doubled to 4.5.
        QTest::newRow("as typed") << u" 8"_s << u"2.25"_s << u"abc"_s
                                  << u"{dede:list row=' 8' pagesize='abc' titlelen='4.5'}"_s;
    }

    void everyInputReachesTheBlock()
    {
        QFETCH(QString, rows);
        QFETCH(QString, title);
        QFETCH(QString, pageSize);
        QFETCH(QString, openingTag);
        MainWindowFixture f;
        f.type(u"listRowsEdit", rows);
        f.type(u"listTitleLengthEdit", title);
        f.type(u"listPageSizeEdit", pageSize);
        f.click(u"generateListButton");
        QCOMPARE(f.content(kOutput), openingTag + kRest);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // The check boxes add the date and the summary to each row; the summary length box is open to
    // typing only while 摘要 is checked.
    void dateAndSummaryReachTheRow()
    {
        MainWindowFixture f;
        // The summary length box starts disabled; checking 摘要 enables it and unchecking disables
        // it again.
        QVERIFY(!f.widget(u"listSummaryLengthEdit")->isEnabled());
        f.click(u"listDateCheck");
        f.click(u"listSummaryCheck");
        QVERIFY(f.widget(u"listSummaryLengthEdit")->isEnabled());
        f.type(u"listSummaryLengthEdit", u"60"_s);
        // With both boxes checked the date follows the link and the summary comes as a paragraph;
        // summary length 60 is doubled to cn_substr(@me,120).
        f.click(u"generateListButton");
        QCOMPARE(f.content(kOutput),
                 u"{dede:list row='20' pagesize='20' titlelen='30'}\r\n\r\n"
                 u"<a href='[field:arcurl/]'>[field:title/]</a> [field:pubdate function=\"MyDate('Y-m-d',@me)\"/]\r\n"
                 u"<p>[field:description function='cn_substr(@me,120)'/]</p>\r\n\r\n"
                 u"{/dede:list}");
        f.click(u"listSummaryCheck");
        QVERIFY(!f.widget(u"listSummaryLengthEdit")->isEnabled());
    }

    void generationDiscardsEdits()
    {
        MainWindowFixture f;
        // The hand edit and the rows change together show the block is rebuilt from the boxes and
        // replaces the box's text.
        f.click(u"generateListButton");
        f.type(kOutput, u"edited by hand"_s);
        f.type(u"listRowsEdit", u"8"_s);
        f.click(u"generateListButton");
        QCOMPARE(f.content(kOutput), u"{dede:list row='8' pagesize='20' titlelen='30'}"_s + kRest);
    }

    void copiesTheBlock()
    {
        MainWindowFixture f;
        SetClipboardText(u"left over"_s);
        f.click(u"generateListButton");
        f.click(u"copyListButton");
        QCOMPARE(ClipboardText(), u"{dede:list row='20' pagesize='20' titlelen='30'}"_s + kRest);
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].text, u"复制成功！"_s);
        // The list page's copy message has no icon and the title 复制, unlike the home page's.
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::None);
        QCOMPARE(f.messages.messages[0].title, u"复制"_s);
    }
};

// QTEST_MAIN supplies main(), which runs each private slot of ListPageTest as a test.
QTEST_MAIN(ListPageTest)
#include "tst_listpage.moc"
