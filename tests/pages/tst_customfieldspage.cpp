// Page "自定义字段" on the real widgets: the page as it opens, its inputs reaching the addfields
// block, and the reminder of a missing channel type ID shown before the block is written. The
// composer's own tables are in tests/core.
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// What the user types and picks on the page.
struct Inputs {
    QString channelTypeId;
    QString columnId;
    // Fill reads these with value(box - 1), so a shorter list leaves the later boxes empty.
    QStringList fieldNames; // boxes 1 to 5
    int sortIndex = 0;
    // "10" matches what the rows box holds when the page opens, so Fill leaves it unchanged unless
    // a row sets it.
    QString rowCount = u"10"_s;
};

// Registering Inputs as a metatype lets a whole set of inputs be one data column.
Q_DECLARE_METATYPE(Inputs)

namespace {

const QString kOutput = u"addfieldsOutput"_s;

// Every box is typed, even with empty text, so one row fully decides the page's inputs instead of
// inheriting earlier state.
void Fill(MainWindowFixture &f, const Inputs &inputs)
{
    f.type(u"addfieldsChannelTypeEdit", inputs.channelTypeId);
    f.type(u"addfieldsColumnIdEdit", inputs.columnId);
    for (int box = 1; box <= 5; ++box)
        f.type(u"fieldName%1Edit"_s.arg(box), inputs.fieldNames.value(box - 1));
    f.select(u"addfieldsSortCombo", inputs.sortIndex);
    f.type(u"addfieldsRowsEdit", inputs.rowCount);
}

} // namespace

class CustomFieldsPageTest : public QObject {
    Q_OBJECT

private slots:
    void initialState()
    {
        MainWindowFixture f;
        QCOMPARE(f.content(u"addfieldsRowsEdit"_s), u"10"_s);
        QCOMPARE(f.widget<QComboBox>(u"addfieldsSortCombo")->count(), 3);
        QCOMPARE(f.widget<QComboBox>(u"addfieldsSortCombo")->itemText(1), u"顺序排列"_s);
        QVERIFY(!f.widget<QComboBox>(u"addfieldsSortCombo")->isEditable());
        QCOMPARE(f.widget<QPlainTextEdit>(kOutput)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(f.widget<QLineEdit>(u"addfieldsChannelTypeEdit")->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(f.widget<QLineEdit>(u"fieldName3Edit")->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignLeft));
    }

    // Every input away from its initial state.
    void everyInputReachesTheBlock_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("expected");

        // The filled names are joined with commas into addfields. Each field gets its own line,
        // with a blank line between lines. Sort index 2 writes orderway='asc'.
        QTest::newRow("all five fields, 倒序排列, column 5, 20 rows")
            << Inputs{u"17"_s, u"5"_s, {u"price"_s, u"brand"_s, u"size"_s, u"color"_s, u"weight"_s}, 2, u"20"_s}
            << u"{dede:arclist addfields='price,brand,size,color,weight' row='20' channelid='17' orderway='asc' typeid='5'}\r\n\r\n"
               u"字段名1 调用：  [field:price /]\r\n\r\n"
               u"字段名2 调用：  [field:brand /]\r\n\r\n"
               u"字段名3 调用：  [field:size /]\r\n\r\n"
               u"字段名4 调用：  [field:color /]\r\n\r\n"
               u"字段名5 调用：  [field:weight /]\r\n\r\n"
               u"{/dede:arclist}"_s;
        // Empty boxes 1, 3 and 5 are left out of addfields, but each still leaves an extra blank
        // pair of lines. Spaces, the "0" and "abc" pass through exactly as typed, and index -1
        // writes no order attribute.
        QTest::newRow("boxes 2 and 4, no sort, as typed")
            << Inputs{u"0"_s, u" "_s, {{}, u"b"_s, {}, u" x "_s, {}}, -1, u"abc"_s}
            << u"{dede:arclist addfields='b, x ' row='abc' channelid='0' typeid=' '}\r\n\r\n\r\n\r\n"
               u"字段名2 调用：  [field:b /]\r\n\r\n\r\n\r\n"
               u"字段名4 调用：  [field: x  /]\r\n\r\n\r\n\r\n{/dede:arclist}"_s;
    }

    void everyInputReachesTheBlock()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, expected);

        MainWindowFixture f;
        Fill(f, inputs);
        f.click(u"generateAddfieldsButton");

        QCOMPARE(f.content(kOutput), expected);
        // Any channel type ID, even "0", avoids the reminder.
        QVERIFY(f.messages.messages.isEmpty());
    }

    // The error is shown while the output box still holds its old text; the block follows it.
    void missingChannelTypeIdIsReportedBeforeTheBlockIsWritten()
    {
        MainWindowFixture f;
        f.type(kOutput, u"earlier text"_s);
        QStringList outputWhileShown;
        // The message hook records the output box at the moment the reminder appears, so the test
        // can check that writing happens after it.
        f.messages.onMessage = [&](const Message &) { outputWhileShown.append(f.content(kOutput)); };

        f.click(u"generateAddfieldsButton");

        QCOMPARE(f.messages.messages.size(), 1);
        const Message shown = f.messages.messages.first();
        QCOMPARE(shown.text, u"请到 内容模型管理 查看该频道的ID "_s);
        QCOMPARE(shown.icon, MessageIcon::Critical);
        QCOMPARE(shown.title, u"频道类型ID(channelid)没有填"_s);
        QCOMPARE(outputWhileShown, QStringList{u"earlier text"_s});
        // With every input empty, there are six pairs of CRLF: one after the tag and one for each
        // of the five empty field boxes.
        QCOMPARE(f.content(kOutput),
                 u"{dede:arclist addfields='' row='10' channelid='' orderby='pubdate'}"
                 u"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s);
        // The text is all ASCII, so its GBK size equals its length: 67 for the opening tag, 24 for
        // the CRLFs and 15 for the closing tag, making 106.
        QCOMPARE(GbkSize(f.content(kOutput)), 106);
    }

    void missingChannelTypeIdIsReportedOncePerClick()
    {
        MainWindowFixture f;
        f.click(u"generateAddfieldsButton");
        f.click(u"generateAddfieldsButton");
        // Nothing holds back repeats, so each click shows the reminder again.
        QCOMPARE(f.messages.messages.size(), 2);
    }

    void changingTheSortOrderAloneWritesNothing()
    {
        MainWindowFixture f;
        Fill(f, Inputs{u"17"_s, {}, {u"price"_s}, 0});
        f.click(u"generateAddfieldsButton");
        const QString generated = f.content(kOutput);

        // Changing the sort combo, even to no item, neither rewrites the box nor shows a message;
        // only the button writes.
        f.select(u"addfieldsSortCombo", 2);
        f.select(u"addfieldsSortCombo", -1);

        QCOMPARE(f.content(kOutput), generated);
        QVERIFY(f.messages.messages.isEmpty());
    }

    void handEditsAreDiscarded()
    {
        MainWindowFixture f;
        Fill(f, Inputs{u"17"_s, {}, {u"price"_s}, 1});
        f.click(u"generateAddfieldsButton");
        const QString generated = f.content(kOutput);

        f.type(kOutput, u"edited by hand"_s);
        // The button replaces the box with the block built from the inputs, so the hand edit is
        // lost.
        f.click(u"generateAddfieldsButton");

        QCOMPARE(f.content(kOutput), generated);
    }
};

// This file needs a full application object because the fixture builds real widgets.
QTEST_MAIN(CustomFieldsPageTest)
#include "tst_customfieldspage.moc"
