// The list block of 按钮4, written into 编辑框_列表页面.

#include "support/MainWindowFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Only the title length is converted and doubled; row count and page size are copied between their
// quotes as typed.
class ListBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void initialValues();
    void typedValues_data();
    void typedValues();
    void generationDiscardsEdits();
};

// The untouched form gives row 20, page size 20 and title length 30, and raises no message.
void ListBuilderTest::initialValues()
{
    MainWindowFixture f;
    f.click(u"按钮4");
    const QString block = f.content(u"编辑框_列表页面");
    QCOMPARE(block, u"{dede:list row='20' pagesize='20' titlelen='30'}\r\n\r\n"
                    u"<a href='[field:arcurl/]'>[field:title/]</a>\r\n\r\n"
                    u"{/dede:list}"_s);
    QCOMPARE(GbkSize(block), 112);
    QVERIFY(f.messages.messages.isEmpty());
}

void ListBuilderTest::typedValues_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    const QString rows = u"编辑框_列表条数"_s;
    const QString title = u"编辑框_列表标题字数"_s;
    const QString pageSize = u"编辑框_分页大小"_s;
    const QString body = u"\r\n\r\n<a href='[field:arcurl/]'>[field:title/]</a>\r\n\r\n{/dede:list}"_s;

    // The title length is doubled and printed without a trailing ".0": 7.5 gives 15 and 2.25 gives
    // 4.5.
    QTest::newRow("title doubled") << title << u"10"_s
                                   << u"{dede:list row='20' pagesize='20' titlelen='20'}"_s + body;
    QTest::newRow("whole product without a point")
        << title << u"7.5"_s << u"{dede:list row='20' pagesize='20' titlelen='15'}"_s + body;
    QTest::newRow("fractional product") << title << u"2.25"_s
                                        << u"{dede:list row='20' pagesize='20' titlelen='4.5'}"_s + body;
    // A null or non-numeric title reads as 0, giving titlelen='0'.
    QTest::newRow("empty title reads as 0") << title << QString()
                                            << u"{dede:list row='20' pagesize='20' titlelen='0'}"_s + body;
    QTest::newRow("non-numeric title reads as 0")
        << title << u"abc"_s << u"{dede:list row='20' pagesize='20' titlelen='0'}"_s + body;
    // Row count and page size are not trimmed, checked or escaped: an empty box gives row='', a
    // leading space stays and a typed quote is written inside the quotes as it is.
    QTest::newRow("empty row count") << rows << QString()
                                     << u"{dede:list row='' pagesize='20' titlelen='30'}"_s + body;
    QTest::newRow("row count keeps its space") << rows << u" 8"_s
                                               << u"{dede:list row=' 8' pagesize='20' titlelen='30'}"_s + body;
    QTest::newRow("row count with a quote") << rows << u"5'"_s
                                            << u"{dede:list row='5'' pagesize='20' titlelen='30'}"_s + body;
    QTest::newRow("page size as typed") << pageSize << u"abc"_s
                                        << u"{dede:list row='20' pagesize='abc' titlelen='30'}"_s + body;
}

void ListBuilderTest::typedValues()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    MainWindowFixture f;
    f.type(box, typed);
    f.click(u"按钮4");
    QCOMPARE(f.content(u"编辑框_列表页面"), expected);
    QVERIFY(f.messages.messages.isEmpty());
}

// The second click overwrites the hand edit and uses the row count typed since the first one.
void ListBuilderTest::generationDiscardsEdits()
{
    MainWindowFixture f;
    f.click(u"按钮4");
    f.type(u"编辑框_列表页面", u"edited by hand"_s);
    f.type(u"编辑框_列表条数", u"8"_s);
    f.click(u"按钮4");
    QCOMPARE(f.content(u"编辑框_列表页面"), u"{dede:list row='8' pagesize='20' titlelen='30'}\r\n\r\n"
                                          u"<a href='[field:arcurl/]'>[field:title/]</a>\r\n\r\n"
                                          u"{/dede:list}"_s);
}

QTEST_MAIN(ListBuilderTest)
#include "tst_listbuilder.moc"
