// The custom-model page's addfields block from the composer: whole texts byte for byte, and the
// reminder of a missing channel type ID, which comes with the text all the same.
#include "core/AddfieldsComposer.h"
#include "support/GbkSize.h"

#include <QTest>

using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH can only carry types known to the meta-type system, so these
// declarations let the data rows hold whole requests and sort choices.
Q_DECLARE_METATYPE(AddfieldsRequest)
Q_DECLARE_METATYPE(AddfieldsSort)

namespace {

// The whole message is compared against this text, trailing space included. The next test also
// checks the "ID " ending on its own, so trimming that space cannot go unnoticed.
const QString kMissingIdText = u"请到 内容模型管理 查看该频道的ID "_s;
const QString kMissingIdTitle = u"频道类型ID(channelid)没有填"_s;

// A request from the page's inputs: up to five field names, boxes 1 to 5.
AddfieldsRequest Request(const QString &channelTypeId, const QString &columnId, const QStringList &fieldNames,
                         AddfieldsSort sort, const QString &rowCount = u"10"_s)
{
    AddfieldsRequest request;
    request.channelTypeId = channelTypeId;
    request.columnId = columnId;
    // Each box of request.fieldNames takes the name at its index. QStringList::value gives an
    // empty string past the list's end, so a shorter list leaves the later boxes empty.
    for (std::size_t box = 0; box < request.fieldNames.size(); ++box)
        request.fieldNames[box] = fieldNames.value(qsizetype(box));
    request.sort = sort;
    request.rowCount = rowCount;
    return request;
}

// The opening tag: the block's first line.
QString OpeningTag(const QString &block)
{
    // section() with field 0 keeps the text before the first CR LF. A text with no CR LF would
    // come back whole.
    return block.section(u"\r\n"_s, 0, 0);
}

} // namespace

class AddfieldsComposerTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the request, the exact text, its size in GBK bytes, and whether a reminder
    // comes with it.
    void workedExamples_data()
    {
        QTest::addColumn<AddfieldsRequest>("request");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<bool>("reminder");

        QTest::newRow("all five fields, dated, column 5")
            << Request(u"17"_s, u"5"_s, {u"price"_s, u"brand"_s, u"size"_s, u"color"_s, u"weight"_s}, AddfieldsSort::ByDate)
            << u"{dede:arclist addfields='price,brand,size,color,weight' row='10' channelid='17' orderby='pubdate' typeid='5'}\r\n\r\n"
               u"字段名1 调用：  [field:price /]\r\n\r\n"
               u"字段名2 调用：  [field:brand /]\r\n\r\n"
               u"字段名3 调用：  [field:size /]\r\n\r\n"
               u"字段名4 调用：  [field:color /]\r\n\r\n"
               u"字段名5 调用：  [field:weight /]\r\n\r\n"
               u"{/dede:arclist}"_s
            << qsizetype(303) << false;
        // 顺序排列 (InOrder) writes orderway='desc' and no orderby. Size: the 72-byte opening tag, 4
        // bytes of breaks, then the 31-byte field line. Its five Chinese characters and full-width
        // colon are two GBK bytes each, plus 19 ASCII bytes. Then ten breaks (20) and the 15-byte
        // closing tag: 72 + 4 + 31 + 20 + 15 = 142.
        QTest::newRow("one field, 顺序排列 gives desc")
            << Request(u"17"_s, {}, {u"price"_s}, AddfieldsSort::InOrder)
            << u"{dede:arclist addfields='price' row='10' channelid='17' orderway='desc'}\r\n\r\n"
               u"字段名1 调用：  [field:price /]\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s
            << qsizetype(142) << false;
        // Size: the opening tag is 49 ASCII characters, the twelve line breaks add 24 bytes and
        // the closing tag 15, so 49 + 24 + 15 = 88. With no sort chosen, neither orderby nor
        // orderway appears.
        QTest::newRow("initial contents, no item selected")
            << Request({}, {}, {}, AddfieldsSort::None)
            << u"{dede:arclist addfields='' row='10' channelid=''}\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s
            << qsizetype(88) << true;
    }

    // GbkSize measures the text encoded as GBK, not its UTF-16 length, so each Chinese label
    // counts two bytes. Here the reminder is checked only for presence; its wording is checked in
    // the next test.
    void workedExamples()
    {
        QFETCH(AddfieldsRequest, request);
        QFETCH(QString, expected);
        QFETCH(qsizetype, bytes);
        QFETCH(bool, reminder);

        const AddfieldsResult result = ComposeAddfields(request);
        QCOMPARE(result.text, expected);
        QCOMPARE(GbkSize(result.text), bytes);
        QCOMPARE(result.message.has_value(), reminder);
    }

    // The form's initial state has no channel type ID: a critical message with its own title,
    // and the block all the same.
    void missingChannelTypeIdGivesAMessageAndTheBlock()
    {
        // A default-constructed request composes with orderby='pubdate', matching the ByDate rows
        // rather than Request(..., AddfieldsSort::None). Its empty channel type ID still writes
        // channelid='', and the reminder does not hold back the text.
        const AddfieldsResult result = ComposeAddfields(AddfieldsRequest());
        QVERIFY(result.message.has_value());
        QCOMPARE(result.message->text, kMissingIdText);
        QVERIFY(result.message->text.endsWith(u"ID "_s));
        QCOMPARE(result.message->icon, MessageIcon::Critical);
        QCOMPARE(result.message->title, kMissingIdTitle);
        QCOMPARE(result.text,
                 u"{dede:arclist addfields='' row='10' channelid='' orderby='pubdate'}"
                 u"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s);
    }

    void zeroIsAChannelTypeId()
    {
        // The reminder follows an empty ID only: "0" counts as given, so there is no message, and
        // it is copied into channelid as typed.
        const AddfieldsResult result = ComposeAddfields(Request(u"0"_s, {}, {}, AddfieldsSort::ByDate));
        QVERIFY(!result.message);
        QCOMPARE(OpeningTag(result.text), u"{dede:arclist addfields='' row='10' channelid='0' orderby='pubdate'}"_s);
    }

    // Only the names vary between rows: the channel type ID is 17 and the sort is ByDate
    // throughout, so every difference lies in the addfields list and the body.
    void fieldLayouts_data()
    {
        QTest::addColumn<QStringList>("fieldNames");
        QTest::addColumn<QString>("expected");

        QTest::newRow("boxes 1 and 2")
            << QStringList{u"a"_s, u"b"_s}
            << u"{dede:arclist addfields='a,b' row='10' channelid='17' orderby='pubdate'}\r\n\r\n"
               u"字段名1 调用：  [field:a /]\r\n\r\n"
               u"字段名2 调用：  [field:b /]\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s;
        // An empty box stays as a bare pair of line breaks, so each named field keeps its own
        // number: 1, 3 and 5 here. The addfields list joins only the named ones.
        QTest::newRow("boxes 1, 3 and 5")
            << QStringList{u"a"_s, {}, u"c"_s, {}, u"e"_s}
            << u"{dede:arclist addfields='a,c,e' row='10' channelid='17' orderby='pubdate'}\r\n\r\n"
               u"字段名1 调用：  [field:a /]\r\n\r\n\r\n\r\n"
               u"字段名3 调用：  [field:c /]\r\n\r\n\r\n\r\n"
               u"字段名5 调用：  [field:e /]\r\n\r\n{/dede:arclist}"_s;
        QTest::newRow("box 2 alone")
            << QStringList{{}, u"b"_s}
            << u"{dede:arclist addfields='b' row='10' channelid='17' orderby='pubdate'}\r\n\r\n\r\n\r\n"
               u"字段名2 调用：  [field:b /]\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s;
        QTest::newRow("none")
            << QStringList{}
            << u"{dede:arclist addfields='' row='10' channelid='17' orderby='pubdate'}"
               u"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s;
        // Names are neither trimmed nor escaped. The spaces of " x " reach both the list and
        // [field: x  /], and the quotes and comma of a,'b' go into addfields unquoted.
        QTest::newRow("names as typed: spaces, quotes, commas")
            << QStringList{{}, {}, {}, u" x "_s, u"a,'b'"_s}
            << u"{dede:arclist addfields=' x ,a,'b'' row='10' channelid='17' orderby='pubdate'}\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
               u"字段名4 调用：  [field: x  /]\r\n\r\n"
               u"字段名5 调用：  [field:a,'b' /]\r\n\r\n{/dede:arclist}"_s;
    }

    void fieldLayouts()
    {
        QFETCH(QStringList, fieldNames);
        QFETCH(QString, expected);

        const AddfieldsResult result = ComposeAddfields(Request(u"17"_s, {}, fieldNames, AddfieldsSort::ByDate));
        QCOMPARE(result.text, expected);
        // Six separators of two line breaks each, whichever boxes are named.
        QCOMPARE(result.text.count(u"\r\n"_s), 12);
        QVERIFY(!result.message);
    }

    // Together these rows fix the attribute order: addfields, row, channelid, then the sort
    // attribute, with typeid last.
    void openingTag_data()
    {
        QTest::addColumn<AddfieldsSort>("sort");
        QTest::addColumn<QString>("columnId");
        QTest::addColumn<QString>("expected");

        QTest::newRow("日期排列")
            << AddfieldsSort::ByDate << QString() << u"{dede:arclist addfields='' row='10' channelid='17' orderby='pubdate'}"_s;
        // 顺序排列 (InOrder) gives orderway='desc' and 倒序排列 (Reversed) gives orderway='asc'; neither
        // writes orderby.
        QTest::newRow("顺序排列")
            << AddfieldsSort::InOrder << QString() << u"{dede:arclist addfields='' row='10' channelid='17' orderway='desc'}"_s;
        QTest::newRow("倒序排列")
            << AddfieldsSort::Reversed << QString() << u"{dede:arclist addfields='' row='10' channelid='17' orderway='asc'}"_s;
        QTest::newRow("none selected")
            << AddfieldsSort::None << QString() << u"{dede:arclist addfields='' row='10' channelid='17'}"_s;
        QTest::newRow("日期排列, column") << AddfieldsSort::ByDate << u"5"_s
                                      << u"{dede:arclist addfields='' row='10' channelid='17' orderby='pubdate' typeid='5'}"_s;
        QTest::newRow("倒序排列, column") << AddfieldsSort::Reversed << u"5"_s
                                      << u"{dede:arclist addfields='' row='10' channelid='17' orderway='asc' typeid='5'}"_s;
        QTest::newRow("none selected, column") << AddfieldsSort::None << u"5"_s
                                           << u"{dede:arclist addfields='' row='10' channelid='17' typeid='5'}"_s;
        // A column of one space is not treated as empty and gives typeid=' '. Among these rows,
        // only an empty column ID leaves typeid out.
        QTest::newRow("column of one space") << AddfieldsSort::None << u" "_s
                                         << u"{dede:arclist addfields='' row='10' channelid='17' typeid=' '}"_s;
    }

    void openingTag()
    {
        QFETCH(AddfieldsSort, sort);
        QFETCH(QString, columnId);
        QFETCH(QString, expected);

        const AddfieldsResult result = ComposeAddfields(Request(u"17"_s, columnId, {}, sort));
        QCOMPARE(result.text, expected + u"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s);
    }

    void emptyRowCountIsCopiedAsTyped()
    {
        // The row count is copied, not parsed: an empty one gives row='' rather than a number.
        const AddfieldsResult result = ComposeAddfields(Request(u"17"_s, {}, {}, AddfieldsSort::None, {}));
        QCOMPARE(OpeningTag(result.text), u"{dede:arclist addfields='' row='' channelid='17'}"_s);
    }
};

QTEST_APPLESS_MAIN(AddfieldsComposerTest)
#include "tst_addfieldscomposer.moc"
