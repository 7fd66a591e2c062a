// The list page's list block from the composer: row count and page size as typed, the title
// length read as a number and doubled.
#include "core/ListComposer.h"
#include "support/GbkSize.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets ListRequest travel through a QTest data column and QFETCH.
Q_DECLARE_METATYPE(ListRequest)

namespace {

// What follows every opening tag.
const QString kRest = u"\r\n\r\n<a href='[field:arcurl/]'>[field:title/]</a>\r\n\r\n{/dede:list}"_s;

// Sets only the three typed fields; the others keep their defaults, so these rows expect no date
// or summary and kRest holds only the link.
ListRequest Request(const QString &rowCount, const QString &titleLength, const QString &pageSize)
{
    return {.rowCount = rowCount, .titleLength = titleLength, .pageSize = pageSize};
}

} // namespace

class ListComposerTest : public QObject {
    Q_OBJECT

private slots:
    void initialValues()
    {
        const QString block = ComposeList(ListRequest());
        QCOMPARE(block, u"{dede:list row='20' pagesize='20' titlelen='30'}\r\n\r\n"
                        u"<a href='[field:arcurl/]'>[field:title/]</a>\r\n\r\n"
                        u"{/dede:list}"_s);
        // All 112 characters are ASCII: 48 in the opening tag, 4 in each of the two CRLF pairs, 44
        // in the link line and 12 in the closing tag.
        QCOMPARE(GbkSize(block), 112);
    }

    void typedValues_data()
    {
        QTest::addColumn<ListRequest>("request");
        QTest::addColumn<QString>("openingTag");

        // Untouched fields come from a default request so that each row changes one; rows keeping
        // the title expect titlelen='30', the doubled default.
        const ListRequest initial;
        const QString rows = initial.rowCount;
        const QString title = initial.titleLength;
        const QString pageSize = initial.pageSize;

        // The title is read as a number and doubled: 10 gives 20.
        QTest::newRow("title doubled") << Request(rows, u"10"_s, pageSize)
                                       << u"{dede:list row='20' pagesize='20' titlelen='20'}"_s;
        // 7.5 doubled is 15, written as "15" with no trailing ".0".
        QTest::newRow("whole product without a point")
            << Request(rows, u"7.5"_s, pageSize) << u"{dede:list row='20' pagesize='20' titlelen='15'}"_s;
        // 2.25 doubled is 4.5, so a fractional length stays fractional in the tag.
        QTest::newRow("fractional product") << Request(rows, u"2.25"_s, pageSize)
                                            << u"{dede:list row='20' pagesize='20' titlelen='4.5'}"_s;
        QTest::newRow("empty title reads as 0") << Request(rows, QString(), pageSize)
                                                << u"{dede:list row='20' pagesize='20' titlelen='0'}"_s;
        QTest::newRow("non-numeric title reads as 0")
            << Request(rows, u"abc"_s, pageSize) << u"{dede:list row='20' pagesize='20' titlelen='0'}"_s;
        // A doubled title length beyond double precision reads as 0: never "inf".
        QTest::newRow("title beyond double once doubled") << Request(rows, u"1"_s + QString(308, u'0'), pageSize)
                                                          << u"{dede:list row='20' pagesize='20' titlelen='0'}"_s;
        // A negative overflow also gives 0: -1 followed by 308 zeros, doubled, passes the lowest
        // double.
        QTest::newRow("negative title beyond double once doubled")
            << Request(rows, u"-1"_s + QString(308, u'0'), pageSize) << u"{dede:list row='20' pagesize='20' titlelen='0'}"_s;
        // Row count is copied as text, not read as a number, so an empty one leaves row=''.
        QTest::newRow("empty row count") << Request(QString(), title, pageSize)
                                         << u"{dede:list row='' pagesize='20' titlelen='30'}"_s;
        // Unlike the title, a row count is not trimmed: the leading space reaches the tag.
        QTest::newRow("row count keeps its space") << Request(u" 8"_s, title, pageSize)
                                                   << u"{dede:list row=' 8' pagesize='20' titlelen='30'}"_s;
        QTest::newRow("row count with a quote") << Request(u"5'"_s, title, pageSize)
                                                << u"{dede:list row='5'' pagesize='20' titlelen='30'}"_s;
        QTest::newRow("page size as typed") << Request(rows, title, u"abc"_s)
                                            << u"{dede:list row='20' pagesize='abc' titlelen='30'}"_s;
    }

    // The whole block is compared, so kRest must follow every opening tag unchanged.
    void typedValues()
    {
        QFETCH(ListRequest, request);
        QFETCH(QString, openingTag);
        QCOMPARE(ComposeList(request), openingTag + kRest);
    }

    // Only date, summary and summary length change; row is the expected text the block places
    // between its blank lines.
    void dateAndSummary_data()
    {
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<QString>("summaryLength");
        QTest::addColumn<QString>("row");
        const QString link = u"<a href='[field:arcurl/]'>[field:title/]</a>"_s;
        // With summary off the summary length is not used, so text that is no number is not seen.
        QTest::newRow("neither, whatever the length") << false << false << u"abc"_s << link;
        // The date goes on the link's line after a space, as a pubdate field formatted Y-m-d.
        QTest::newRow("date") << true << false << u"40"_s
                              << link + u" [field:pubdate function=\"MyDate('Y-m-d',@me)\"/]"_s;
        // The summary length is read and doubled like the title: 40 gives cn_substr(@me,80).
        QTest::newRow("summary of 40 characters, 80 bytes")
            << false << true << u"40"_s << link + u"\r\n<p>[field:description function='cn_substr(@me,80)'/]</p>"_s;
        // With both on, the date stays on the link's line and the summary starts on the next; 2.25
        // doubled gives 4.5.
        QTest::newRow("both, a fractional length")
            << true << true << u"2.25"_s
            << link + u" [field:pubdate function=\"MyDate('Y-m-d',@me)\"/]\r\n"
                      u"<p>[field:description function='cn_substr(@me,4.5)'/]</p>"_s;
        QTest::newRow("summary length that is no number reads as 0")
            << false << true << u"x"_s << link + u"\r\n<p>[field:description function='cn_substr(@me,0)'/]</p>"_s;
    }

    // The row of each document: the title's link, its date after it, its summary on a line below.
    void dateAndSummary()
    {
        QFETCH(bool, date);
        QFETCH(bool, summary);
        QFETCH(QString, summaryLength);
        QFETCH(QString, row);
        ListRequest request;
        request.date = date;
        request.summary = summary;
        request.summaryLength = summaryLength;
        QCOMPARE(ComposeList(request),
                 u"{dede:list row='20' pagesize='20' titlelen='30'}\r\n\r\n"_s + row + u"\r\n\r\n{/dede:list}"_s);
    }
};

QTEST_APPLESS_MAIN(ListComposerTest)
#include "tst_listcomposer.moc"
