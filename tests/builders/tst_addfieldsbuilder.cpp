// Page "自定义字段": the addfields arclist block, on the real main window.

#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// What the user types and picks on the page.
struct Inputs {
    // An empty id makes the click show one critical message, while the block is still written with
    // channelid=''. The text "0" counts as an id.
    QString channelTypeId;
    QString columnId;
    // Fill reads these with value(box - 1), so a shorter list leaves the later boxes empty. For
    // example, {"a"} types "a" into box 1 and empty text into boxes 2 to 5.
    QStringList fieldNames; // boxes 1 to 5
    // Index into the sort combo box: 0 writes orderby='pubdate', 1 writes orderway='desc', 2
    // writes orderway='asc', and -1 (nothing selected) writes no sort attribute.
    int sortIndex = 0;
    // Matches the box's initial text, so rows that leave it alone still expect row='10'; an empty
    // value is copied as row=''.
    QString rowCount = u"10"_s;
};

// Needed so QTest::addColumn<Inputs> and QFETCH can carry the struct through the data tables.
Q_DECLARE_METATYPE(Inputs)

namespace {

const QString kOutput = u"编辑框_自定义字段"_s;
// The trailing space belongs to the expected text, and
// missingChannelTypeIdIsReportedBeforeTheBlockIsWritten checks for it separately.
const QString kMissingIdText = u"请到 内容模型管理 查看该频道的ID "_s;
const QString kMissingIdTitle = u"频道类型ID(channelid)没有填"_s;

// Every box is typed, even with empty text, so nothing left from the window's initial state leaks
// into a row. The row count is typed last.
void Fill(MainWindowFixture &f, const Inputs &inputs)
{
    f.type(u"编辑框_频道类型ID", inputs.channelTypeId);
    f.type(u"编辑框_自定义栏目", inputs.columnId);
    for (int box = 1; box <= 5; ++box)
        f.type(u"编辑框_字段名"_s + QString::number(box), inputs.fieldNames.value(box - 1));
    f.select(u"组合框_自定义字段排序", inputs.sortIndex);
    f.type(u"编辑框_自定义条数", inputs.rowCount);
}

// The opening tag: the block's first line.
QString OpeningTag(const QString &block)
{
    // section() with index 0 returns the text before the first CR LF, or the whole block if it has
    // none.
    return block.section(u"\r\n"_s, 0, 0);
}

} // namespace

class TestAddfieldsBuilder : public QObject {
    Q_OBJECT

private slots:
    void initialState()
    {
        MainWindowFixture f;
        QCOMPARE(f.content(u"编辑框_自定义条数"_s), u"10"_s);
        QCOMPARE(f.widget<QComboBox>(u"组合框_自定义字段排序")->count(), 3);
        QCOMPARE(f.widget<QComboBox>(u"组合框_自定义字段排序")->itemText(1), u"顺序排列"_s);
        QVERIFY(!f.widget<QComboBox>(u"组合框_自定义字段排序")->isEditable());
        QCOMPARE(f.widget<QPlainTextEdit>(kOutput)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(f.widget<QLineEdit>(u"编辑框_频道类型ID")->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(f.widget<QLineEdit>(u"编辑框_字段名3")->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignLeft));
    }

    // The bytes column is the block's size in GBK. The messages column counts the message boxes
    // shown by one click.
    void workedExamples_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<int>("messages");

        // The opening tag always keeps this order: addfields, row, channelid, then the sort
        // attribute, then typeid when a column is given.
        QTest::newRow("all five fields, dated, column 5")
            << Inputs{u"17"_s, u"5"_s, {u"price"_s, u"brand"_s, u"size"_s, u"color"_s, u"weight"_s}, 0}
            << u"{dede:arclist addfields='price,brand,size,color,weight' row='10' channelid='17' orderby='pubdate' typeid='5'}\r\n\r\n"
               u"字段名1 调用：  [field:price /]\r\n\r\n"
               u"字段名2 调用：  [field:brand /]\r\n\r\n"
               u"字段名3 调用：  [field:size /]\r\n\r\n"
               u"字段名4 调用：  [field:color /]\r\n\r\n"
               u"字段名5 调用：  [field:weight /]\r\n\r\n"
               u"{/dede:arclist}"_s
            << qsizetype(303) << 0;
        // Only box 1 gets a line; boxes 2 to 5 each leave just their empty separator, which gives
        // the run of blank CR LF pairs.
        QTest::newRow("one field, 顺序排列 gives desc")
            << Inputs{u"17"_s, {}, {u"price"_s}, 1}
            << u"{dede:arclist addfields='price' row='10' channelid='17' orderway='desc'}\r\n\r\n"
               u"字段名1 调用：  [field:price /]\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s
            << qsizetype(142) << 0;
        // With everything empty and no sort item, the tag has neither a sort attribute nor a
        // typeid, and one message still reports the missing id.
        QTest::newRow("initial contents, no item selected")
            << Inputs{{}, {}, {}, -1}
            << u"{dede:arclist addfields='' row='10' channelid=''}\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s
            << qsizetype(88) << 1;
    }

    void workedExamples()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, expected);
        QFETCH(qsizetype, bytes);
        QFETCH(int, messages);

        MainWindowFixture f;
        Fill(f, inputs);
        f.click(u"按钮_自定义生成");

        QCOMPARE(f.content(kOutput), expected);
        QCOMPARE(GbkSize(f.content(kOutput)), bytes);
        QCOMPARE(f.messages.messages.size(), messages);
    }

    // The error is shown while the output box still holds its old text; the block follows it.
    void missingChannelTypeIdIsReportedBeforeTheBlockIsWritten()
    {
        MainWindowFixture f;
        f.type(kOutput, u"earlier text"_s);
        QStringList outputWhileShown;
        // Records the output box's text at the moment each message is raised, so the comparison
        // below shows the message comes before the block is written.
        f.messages.onMessage = [&](const Message &) { outputWhileShown.append(f.content(kOutput)); };

        f.click(u"按钮_自定义生成");

        QCOMPARE(f.messages.messages.size(), 1);
        const Message shown = f.messages.messages.first();
        QCOMPARE(shown.text, kMissingIdText);
        QVERIFY(shown.text.endsWith(u"ID "_s));
        QCOMPARE(shown.icon, MessageIcon::Critical);
        QCOMPARE(shown.title, kMissingIdTitle);
        QCOMPARE(outputWhileShown, QStringList{u"earlier text"_s});
        // The block appears even though the id was missing. Its orderby='pubdate' shows that the
        // sort box starts on the date item, since Fill was never called.
        QVERIFY(f.content(kOutput).startsWith(u"{dede:arclist addfields='' row='10' channelid='' orderby='pubdate'}"_s));
    }

    void missingChannelTypeIdIsReportedOncePerClick()
    {
        MainWindowFixture f;
        f.click(u"按钮_自定义生成");
        f.click(u"按钮_自定义生成");
        QCOMPARE(f.messages.messages.size(), 2);
    }

    // "0" must not be taken as missing: there is no message, and channelid='0' is written.
    void zeroIsAChannelTypeId()
    {
        MainWindowFixture f;
        f.type(u"编辑框_频道类型ID", u"0"_s);
        f.click(u"按钮_自定义生成");
        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(OpeningTag(f.content(kOutput)), u"{dede:arclist addfields='' row='10' channelid='0' orderby='pubdate'}"_s);
    }

    // Each named box puts its line before its own separator, and empty boxes keep only the
    // separator, so a box's line stays in its slot whatever the boxes before it hold.
    void fieldLayouts_data()
    {
        QTest::addColumn<QStringList>("fieldNames");
        QTest::addColumn<QString>("expected");

        QTest::newRow("boxes 1 and 2")
            << QStringList{u"a"_s, u"b"_s}
            << u"{dede:arclist addfields='a,b' row='10' channelid='17' orderby='pubdate'}\r\n\r\n"
               u"字段名1 调用：  [field:a /]\r\n\r\n"
               u"字段名2 调用：  [field:b /]\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s;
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
        // Names are copied exactly as typed, with no trimming or escaping. The quotes and comma of
        // box 5 land inside the addfields value, which joins only the non-empty boxes with commas.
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

        MainWindowFixture f;
        Fill(f, Inputs{u"17"_s, {}, fieldNames, 0});
        f.click(u"按钮_自定义生成");

        QCOMPARE(f.content(kOutput), expected);
        // Six separators of two line breaks each, whichever boxes are named.
        QCOMPARE(f.content(kOutput).count(u"\r\n"_s), 12);
    }

    // typeid is added only when the column box is not empty; a single space counts as a column and
    // is copied as typeid=' '.
    void openingTag_data()
    {
        QTest::addColumn<int>("sortIndex");
        QTest::addColumn<QString>("columnId");
        QTest::addColumn<QString>("expected");

        QTest::newRow("日期排列") << 0 << QString() << u"{dede:arclist addfields='' row='10' channelid='17' orderby='pubdate'}"_s;
        QTest::newRow("顺序排列") << 1 << QString() << u"{dede:arclist addfields='' row='10' channelid='17' orderway='desc'}"_s;
        QTest::newRow("倒序排列") << 2 << QString() << u"{dede:arclist addfields='' row='10' channelid='17' orderway='asc'}"_s;
        QTest::newRow("none selected") << -1 << QString() << u"{dede:arclist addfields='' row='10' channelid='17'}"_s;
        QTest::newRow("日期排列, column") << 0 << u"5"_s
                                      << u"{dede:arclist addfields='' row='10' channelid='17' orderby='pubdate' typeid='5'}"_s;
        QTest::newRow("倒序排列, column") << 2 << u"5"_s
                                      << u"{dede:arclist addfields='' row='10' channelid='17' orderway='asc' typeid='5'}"_s;
        QTest::newRow("none selected, column") << -1 << u"5"_s
                                           << u"{dede:arclist addfields='' row='10' channelid='17' typeid='5'}"_s;
        QTest::newRow("column of one space") << -1 << u" "_s
                                         << u"{dede:arclist addfields='' row='10' channelid='17' typeid=' '}"_s;
    }

    void openingTag()
    {
        QFETCH(int, sortIndex);
        QFETCH(QString, columnId);
        QFETCH(QString, expected);

        MainWindowFixture f;
        Fill(f, Inputs{u"17"_s, columnId, {}, sortIndex});
        f.click(u"按钮_自定义生成");

        QCOMPARE(OpeningTag(f.content(kOutput)), expected);
    }

    // The five-field initializer sets rowCount to empty text, which goes into the tag unchanged.
    void emptyRowCountIsCopiedAsTyped()
    {
        MainWindowFixture f;
        Fill(f, Inputs{u"17"_s, {}, {}, -1, {}});
        f.click(u"按钮_自定义生成");
        QCOMPARE(OpeningTag(f.content(kOutput)), u"{dede:arclist addfields='' row='' channelid='17'}"_s);
    }

    // Only the button writes the block: changing the sort order, even to no selection, leaves the
    // earlier output and shows no message.
    void changingTheSortOrderAloneWritesNothing()
    {
        MainWindowFixture f;
        Fill(f, Inputs{u"17"_s, {}, {u"price"_s}, 0});
        f.click(u"按钮_自定义生成");
        const QString generated = f.content(kOutput);

        f.select(u"组合框_自定义字段排序", 2);
        f.select(u"组合框_自定义字段排序", -1);

        QCOMPARE(f.content(kOutput), generated);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // A second click writes the block again from the inputs, so text typed into the output box by
    // hand is replaced.
    void handEditsAreDiscarded()
    {
        MainWindowFixture f;
        Fill(f, Inputs{u"17"_s, {}, {u"price"_s}, 1});
        f.click(u"按钮_自定义生成");
        const QString generated = f.content(kOutput);

        f.type(kOutput, u"edited by hand"_s);
        f.click(u"按钮_自定义生成");

        QCOMPARE(f.content(kOutput), generated);
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAddfieldsBuilder)
#include "tst_addfieldsbuilder.moc"
