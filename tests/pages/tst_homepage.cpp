// Page "首页标签" on the real widgets: the arclist and channel inputs reach their composers, the
// shared output box is written, messages come through the message boxes in order with the box
// as it stands while they are up, and the clear and copy buttons work. The composers' own tables
// are in tests/core; the header and footer picks in tests/pickers.
#include "support/ArclistTexts.h"
#include "app/FormWidgets.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

using BoxTexts = QList<std::pair<QString, QString>>; // edit box, text typed
using ComboItems = QList<std::pair<QString, int>>;   // combo box, item selected (-1 for none)

namespace {

// Object name of the one output box that both the arclist and the channel builders write into, and
// that the clear and copy buttons act on.
const QString kOutput = u"arclistOutput"_s;

// The top-level column menu: every navigation box empty, "顶级栏目" selected. 102 bytes.
const QString kTopLevelMenu =
    u"{dede:channel type='top'}\r\n"
    u"\r\n"
    u"<a href='[field:typelink/]'>[field:typename/]</a> \r\n"
    u"\r\n"
    u"\r\n"
    u"\r\n"
    u"{/dede:channel}"_s;

// The nine line edits of the arclist group, each of which clearArclistButton must leave empty;
// clearEmptiesTheFormAndKeepsTheStyle walks this list to check that.
const QStringList kInputBoxes = {
    u"arclistColumnIdEdit"_s, u"arclistTitleLengthEdit"_s, u"arclistRowsEdit"_s, u"arclistSummaryLengthEdit"_s, u"arclistImageHeightEdit"_s,
    u"arclistImageWidthEdit"_s, u"arclistColumnsEdit"_s, u"arclistDaysEdit"_s, u"arclistKeywordEdit"_s,
};
// The five arclist combo boxes, which clearing puts back on item 0; they are also indexed by
// position, so kCombos[1] is the channel combo.
const QStringList kCombos = {u"arclistFlagCombo"_s, u"arclistChannelCombo"_s, u"arclistOrderCombo"_s, u"arclistDateStyleCombo"_s,
                             u"arclistOrderWayCombo"_s};

// Types every box first and selects every combo after, each in list order; an index of -1 selects
// no item, which can drop that combo's attribute from the tag, as with orderby in the style 3 row.
void fill(MainWindowFixture &f, const BoxTexts &boxes, const ComboItems &items)
{
    for (const auto &[box, text] : boxes)
        f.type(box, text);
    for (const auto &[combo, index] : items)
        f.select(combo, index);
}

// Sets the four navigation inputs from the column box down to the type combo;
// columnAndParentConflict uses it with both the column and the parent filled.
void fillNavigation(MainWindowFixture &f, const QString &column, const QString &parent, const QString &count,
                    int typeItem)
{
    f.type(u"channelColumnIdEdit", column);
    f.type(u"channelParentIdEdit", parent);
    f.type(u"channelCountEdit", count);
    f.select(u"channelTypeCombo", typeItem);
}

// The opening tag: the output box's first line.
QString firstLine(const QString &text)
{
    // Cuts the text at its first CR LF; if there is none, indexOf gives -1 and QString::left with
    // a negative count returns the whole text.
    return text.left(text.indexOf(u"\r\n"));
}

// The radio buttons form an exclusive group, which never lets its checked button go by itself.
void uncheckEveryStyle(MainWindowFixture &f)
{
    // Only styles 1 to 5 are unchecked here; the 自定义 radio is not touched. Turning
    // auto-exclusivity off around setChecked(false) lets the checked one go, and turning it back
    // on keeps later clicks exclusive.
    for (int style = 1; style <= 5; ++style) {
        auto *radio = f.widget<QRadioButton>(u"arclistStyle%1Radio"_s.arg(style));
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

// The messages checked this way carry no title, so the title must be a null string; the channel
// conflict warning, which has a title, is checked field by field instead.
void compareMessage(const Message &message, const QString &text, MessageIcon icon)
{
    QCOMPARE(message.text, text);
    QCOMPARE(message.icon, icon);
    QVERIFY(message.title.isNull());
}

} // namespace

class HomePageTest : public QObject {
    Q_OBJECT

private slots:
    // With no input touched the form builds the style 2 block, kInitialBlock, 134 bytes in GBK,
    // and shows no message.
    void initialFormGivesTheStyleTwoBlock()
    {
        MainWindowFixture f;
        f.click(u"generateArclistButton");
        QCOMPARE(f.content(kOutput), kInitialBlock);
        QCOMPARE(GbkSize(f.content(kOutput)), 134);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Every input of the group, the style included, set away from its initial state.
    void everyArclistInputReachesTheBlock_data()
    {
        // Each row checks one style radio, types the boxes, selects the combos, and compares the
        // whole output box with expected.
        QTest::addColumn<QString>("style");
        QTest::addColumn<BoxTexts>("boxes");
        QTest::addColumn<ComboItems>("items");
        QTest::addColumn<QString>("expected");

        // Worked numbers: title length 30 becomes titlelen=60 and summary 120 becomes infolen=240,
        // both doubled; flag item 2 gives 'c', order item 2 gives 'click', order way item 1 gives
        // 'asc', and channel item 1 is written as channelid=1.
        QTest::newRow("style 1")
            << u"arclistStyle1Radio"_s
            << BoxTexts{{u"arclistColumnIdEdit"_s, u"3"_s}, {u"arclistRowsEdit"_s, u"10"_s}, {u"arclistTitleLengthEdit"_s, u"30"_s},
                        {u"arclistSummaryLengthEdit"_s, u"120"_s}, {u"arclistImageWidthEdit"_s, u"120"_s}, {u"arclistImageHeightEdit"_s, u"90"_s},
                        {u"arclistKeywordEdit"_s, u"新闻"_s}, {u"arclistDaysEdit"_s, u"7"_s}, {u"arclistColumnsEdit"_s, u"2"_s}}
            << ComboItems{{u"arclistFlagCombo"_s, 2}, {u"arclistChannelCombo"_s, 1}, {u"arclistOrderCombo"_s, 2},
                          {u"arclistDateStyleCombo"_s, 9}, {u"arclistOrderWayCombo"_s, 1}}
            << u"{dede:arclist typeid=3 row=10 channelid=1 col=2 titlelen=60 infolen=240 flag ='c' "
               u"orderby='click' imgwidth=120 imgheight=90 keyword='新闻' subday=7 orderway='asc'}\r\n"
               u"\r\n"
               u"[field:typelink/]<a href='[field:arcurl/]'>[field:title/]</a>"
               u"([field:pubdate function=MyDate('Y-m-d',@me)/])  <br/>\r\n"
               u"\r\n"
               u"{/dede:arclist}"_s;
        // Edge inputs: " 12 " comes out as typeid=12, rows 8.9 as row=8, a typed 0.1 as
        // titlelen=0.20000000298023224 but infolen=0.2; "90px", "it's" and a days box of one space
        // are written as typed, and order item -1 leaves out orderby.
        QTest::newRow("style 3, no order")
            << u"arclistStyle3Radio"_s
            << BoxTexts{{u"arclistColumnIdEdit"_s, u" 12 "_s}, {u"arclistRowsEdit"_s, u"8.9"_s}, {u"arclistTitleLengthEdit"_s, u"0.1"_s},
                        {u"arclistSummaryLengthEdit"_s, u"0.1"_s}, {u"arclistImageWidthEdit"_s, u"120"_s}, {u"arclistImageHeightEdit"_s, u"90px"_s},
                        {u"arclistKeywordEdit"_s, u"it's"_s}, {u"arclistDaysEdit"_s, u" "_s}, {u"arclistColumnsEdit"_s, u"4"_s}}
            << ComboItems{{u"arclistFlagCombo"_s, 4}, {u"arclistChannelCombo"_s, 3}, {u"arclistOrderCombo"_s, -1},
                          {u"arclistDateStyleCombo"_s, 8}}
            << u"{dede:arclist typeid=12 row=8 channelid=3 col=4 titlelen=0.20000000298023224 infolen=0.2 flag ='p' "
               u"imgwidth=120 imgheight=90px keyword='it's' subday= }\r\n"_s
                   + kPictureTemplate + u"\r\n{/dede:arclist}"_s;
        // Large lengths: 16777217 is 2^24+1, yet both expected lengths are 33554432, twice 2^24
        // rather than twice the typed value; flag item 1 gives 'h' and order item 3 gives
        // 'lastpost'.
        QTest::newRow("style 5")
            << u"arclistStyle5Radio"_s
            << BoxTexts{{u"arclistColumnIdEdit"_s, u"7"_s}, {u"arclistRowsEdit"_s, u"3"_s}, {u"arclistTitleLengthEdit"_s, u"16777217"_s},
                        {u"arclistSummaryLengthEdit"_s, u"16777217"_s}, {u"arclistImageWidthEdit"_s, u"80"_s}, {u"arclistImageHeightEdit"_s, u"60"_s},
                        {u"arclistKeywordEdit"_s, u"体育"_s}, {u"arclistDaysEdit"_s, u"30"_s}, {u"arclistColumnsEdit"_s, u"1"_s}}
            << ComboItems{{u"arclistFlagCombo"_s, 1}, {u"arclistChannelCombo"_s, 2}, {u"arclistOrderCombo"_s, 3},
                          {u"arclistDateStyleCombo"_s, 5}}
            << u"{dede:arclist typeid=7 row=3 channelid=2 col=1 titlelen=33554432 infolen=33554432 flag ='h' "
               u"orderby='lastpost' imgwidth=80 imgheight=60 keyword='体育' subday=30}\r\n"_s
                   + kSummaryTemplate + u"\r\n{/dede:arclist}"_s;
    }

    void everyArclistInputReachesTheBlock()
    {
        QFETCH(QString, style);
        QFETCH(BoxTexts, boxes);
        QFETCH(ComboItems, items);
        QFETCH(QString, expected);
        MainWindowFixture f;
        // The style is clicked before the boxes are filled; the check on the summary box
        // afterwards shows generating did not rewrite it, unlike style 4 with that box empty.
        f.click(style);
        fill(f, boxes, items);
        f.click(u"generateArclistButton");
        QCOMPARE(f.content(kOutput), expected);
        QVERIFY(f.messages.messages.isEmpty());
        // The summary length stays as typed.
        QCOMPARE(f.content(u"arclistSummaryLengthEdit"), boxes[3].second);
    }

    // Style 自定义: the template box's lines are the loop's, with CR LF breaks; the clear button
    // empties the box.
    void customStyleWritesTheTemplateBox()
    {
        // The template's bare \n comes out as CR LF; with no other input the tag carries typeid=1,
        // row=5, titlelen=20 and orderby='pubdate', then two spaces before orderway='asc' from
        // order way item 1.
        MainWindowFixture f;
        f.click(u"arclistStyleCustomRadio");
        f.type(u"arclistCustomTemplateEdit", u"<li>[field:title/]</li>\n<li>[field:pubdate/]</li>"_s);
        f.select(u"arclistOrderWayCombo", 1);
        f.click(u"generateArclistButton");
        QCOMPARE(f.content(kOutput),
                 u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate'  orderway='asc'}\r\n"
                 u"<li>[field:title/]</li>\r\n"
                 u"<li>[field:pubdate/]</li>\r\n"
                 u"{/dede:arclist}");
        QVERIFY(f.messages.messages.isEmpty());
        // Clearing empties the template box but leaves 自定义 checked, as it leaves a numbered style
        // checked in clearEmptiesTheFormAndKeepsTheStyle.
        f.click(u"clearArclistButton");
        QCOMPARE(f.content(u"arclistCustomTemplateEdit"), u"");
        QVERIFY(f.checked(u"arclistStyleCustomRadio"));
    }

    // Style 4 with the summary box left empty: one click writes a title-list block, shows a
    // reminder, puts 40 in the box and then writes the picture-summary block; title length 12
    // gives titlelen=24 in both.
    void styleFourRemindsOfTheSummaryLength()
    {
        MainWindowFixture f;
        f.click(u"arclistStyle4Radio");
        fill(f,
             {{u"arclistColumnIdEdit"_s, u"2"_s}, {u"arclistRowsEdit"_s, u"4"_s}, {u"arclistTitleLengthEdit"_s, u"12"_s},
              {u"arclistImageWidthEdit"_s, u"100"_s}, {u"arclistImageHeightEdit"_s, u"75"_s}},
             {{u"arclistChannelCombo"_s, 2}, {u"arclistOrderCombo"_s, 4}, {u"arclistDateStyleCombo"_s, 2}});
        // Seeded so that outputDuringMessage can show the box had already been rewritten when the
        // reminder came up.
        f.type(kOutput, u"earlier text"_s);
        QString outputDuringMessage;
        QString summaryDuringMessage;
        // Captures by reference and runs while each message is up, recording the output box and
        // the summary box as they stand at that moment.
        f.messages.onMessage = [&](const Message &) {
            outputDuringMessage = f.content(kOutput);
            summaryDuringMessage = f.content(u"arclistSummaryLengthEdit");
        };
        f.click(u"generateArclistButton");

        QCOMPARE(f.messages.messages.size(), 1);
        compareMessage(f.messages.messages[0], u"记得写上摘要字数哦，不然是默认的250."_s, MessageIcon::None);
        // While the message is up the box shows the title list, with its date; the box of the
        // summary length is still empty.
        QCOMPARE(outputDuringMessage,
                 u"{dede:arclist typeid=2 row=4 channelid=2 titlelen=24 orderby='rand' imgwidth=100 imgheight=75}\r\n"
                 u"\r\n"
                 u"<a href='[field:arcurl/]'>[field:title/]</a>([field:pubdate function=MyDate('y-m-d',@me)/])  <br/>\r\n"
                 u"\r\n"
                 u"{/dede:arclist}");
        QCOMPARE(summaryDuringMessage, u"");
        // After the reminder the box holds 40, yet the block written on this click keeps the same
        // tag, without infolen, over the picture-summary template.
        QCOMPARE(f.content(u"arclistSummaryLengthEdit"), u"40");
        QCOMPARE(f.content(kOutput),
                 u"{dede:arclist typeid=2 row=4 channelid=2 titlelen=24 orderby='rand' imgwidth=100 imgheight=75}\r\n"_s
                     + kPictureSummaryTemplate + u"\r\n{/dede:arclist}"_s);

        // The next click reads the "40" and shows no message.
        f.click(u"generateArclistButton");
        // Still one message in total: the second click read 40 from the box, doubled it to
        // infolen=80, and did not remind again.
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(firstLine(f.content(kOutput)),
                 u"{dede:arclist typeid=2 row=4 channelid=2 titlelen=24 infolen=80 orderby='rand' imgwidth=100 "
                 u"imgheight=75}");
    }

    // With no style checked the click shows 请选择样式。 while the box is still empty, then writes the
    // style 2 block; the summary box stays empty.
    void noStyleCheckedBuildsStyleTwo()
    {
        MainWindowFixture f;
        uncheckEveryStyle(f);
        // Starts as "not shown" so that an empty result proves the callback ran and saw an empty
        // box.
        QString outputDuringMessage = u"not shown"_s;
        f.messages.onMessage = [&](const Message &) { outputDuringMessage = f.content(kOutput); };
        f.click(u"generateArclistButton");
        QCOMPARE(f.messages.messages.size(), 1);
        compareMessage(f.messages.messages[0], u"请选择样式。"_s, MessageIcon::None);
        QCOMPARE(outputDuringMessage, u""); // the message comes before the block
        QCOMPARE(f.content(kOutput), kInitialBlock);
        QCOMPARE(f.content(u"arclistSummaryLengthEdit"), u"");
    }

    void generatingReplacesHandEdits()
    {
        MainWindowFixture f;
        // Hand-typed text, with a bare \n, is replaced outright by the generated block.
        f.type(kOutput, u"hand-written\ntext"_s);
        f.click(u"generateArclistButton");
        QCOMPARE(f.content(kOutput), kInitialBlock);
    }

    void clearEmptiesTheFormAndKeepsTheStyle()
    {
        MainWindowFixture f;
        // Style 4 is checked and every arclist box, combo and navigation input is set away from
        // its initial state, so clearing can be told apart from the defaults.
        f.click(u"arclistStyle4Radio");
        for (const QString &box : kInputBoxes)
            f.type(box, u"7"_s);
        fill(f, {}, {{kCombos[0], 3}, {kCombos[1], -1}, {kCombos[2], 4}, {kCombos[3], 8}, {kCombos[4], 1}});
        f.type(u"channelColumnIdEdit", u"5"_s);
        f.type(u"channelCountEdit", u"8"_s);
        f.select(u"channelTypeCombo", 2);
        f.click(u"generateArclistButton");
        QVERIFY(!f.content(kOutput).isEmpty());

        // Clearing reaches only the arclist group and the output box: its boxes go empty, its
        // combos back to item 0, the style stays, the navigation inputs keep 5, 8 and item 2, and
        // no message is shown.
        f.click(u"clearArclistButton");
        for (const QString &box : kInputBoxes)
            QVERIFY2(f.content(box).isEmpty(), qPrintable(box));
        QCOMPARE(f.content(kOutput), u"");
        for (const QString &combo : kCombos)
            QVERIFY2(f.widget<QComboBox>(combo)->currentIndex() == 0, qPrintable(combo));
        QVERIFY(f.widget<QRadioButton>(u"arclistStyle4Radio")->isChecked());
        QCOMPARE(f.content(u"channelColumnIdEdit"), u"5");
        QCOMPARE(f.content(u"channelCountEdit"), u"8");
        QCOMPARE(f.widget<QComboBox>(u"channelTypeCombo")->currentIndex(), 2);
        QVERIFY(f.messages.messages.isEmpty());
    }

    void copy_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("arclist block") << u"generateArclistButton"_s << kInitialBlock;
        QTest::newRow("channel block") << u"generateChannelButton"_s << kTopLevelMenu;
        // A null button means nothing is generated, so the output box stays empty and the
        // clipboard keeps the "earlier" put there by copy().
        QTest::newRow("empty box: nothing copied") << QString() << u"earlier"_s;
    }

    void copy()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        MainWindowFixture f;
        // Seeded before any click so the empty-box row can show the clipboard was not written.
        SetClipboardText(u"earlier"_s);
        if (!button.isNull())
            f.click(button);
        f.click(u"copyArclistButton");
        QCOMPARE(ClipboardText(), expected);
        if (button.isNull()) {
            QVERIFY(f.messages.messages.isEmpty()); // no success for an empty box
            return;
        }
        QCOMPARE(f.messages.messages.size(), 1);
        // The home page's copy message has an Information icon and no title, unlike the list
        // page's, which has no icon and the title 复制.
        compareMessage(f.messages.messages[0], u"复制成功！"_s, MessageIcon::Information);
    }

    void topLevelMenu()
    {
        // With the navigation inputs as the form starts, the channel builder writes the top-level
        // menu, 102 bytes in GBK, and shows no message.
        MainWindowFixture f;
        f.click(u"generateChannelButton");
        QCOMPARE(f.content(kOutput), kTopLevelMenu);
        QCOMPARE(GbkSize(f.content(kOutput)), 102);
        QVERIFY(f.messages.messages.isEmpty());
    }

    void navigationInputsReachTheBlock_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("typeItem");
        QTest::addColumn<QString>("openingTag");
        // Type item 1 gives type='self' and item 2 gives type='son'; the column or the parent id,
        // whichever is filled, goes to typeid, and the count goes to row.
        QTest::newRow("type, column, count") << u"7"_s << u""_s << u"4"_s << 1
            << u"{dede:channel type='self' typeid ='7' row ='4'}"_s;
        QTest::newRow("parent column and count")
            << u""_s << u"3"_s << u"8"_s << 2 << u"{dede:channel type='son' typeid ='3' row ='8'}"_s;
        // Type item -1 and an empty count leave out type and row, and the quote typed after 5 is
        // kept inside the quoted typeid.
        QTest::newRow("quoted column without type") << u"5'"_s << u""_s << u""_s << -1 << u"{dede:channel typeid ='5''}"_s;
    }

    void navigationInputsReachTheBlock()
    {
        QFETCH(QString, column);
        QFETCH(QString, parent);
        QFETCH(QString, count);
        QFETCH(int, typeItem);
        QFETCH(QString, openingTag);
        MainWindowFixture f;
        // Filled from the last box to the first: the attributes keep their own order.
        f.select(u"channelTypeCombo", typeItem);
        f.type(u"channelCountEdit", count);
        f.type(u"channelParentIdEdit", parent);
        f.type(u"channelColumnIdEdit", column);
        f.click(u"generateChannelButton");
        QCOMPARE(f.content(kOutput),
                 openingTag + u"\r\n\r\n<a href='[field:typelink/]'>[field:typename/]</a> \r\n\r\n\r\n\r\n{/dede:channel}"_s);
        QVERIFY(f.messages.messages.isEmpty());
    }

    void columnAndParentConflict_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("typeItem");
        QTest::newRow("both with count and type") << u"5"_s << u"3"_s << u"8"_s << 2;
        QTest::newRow("both without count or type") << u"5"_s << u"3"_s << u""_s << -1;
        // One space in the column box counts as filled, so it conflicts with the parent id just as
        // 5 does.
        QTest::newRow("column of one space") << u" "_s << u"3"_s << u""_s << 0;
    }

    // The warning is shown and the output box keeps the arclist block, before and after it.
    void columnAndParentConflict()
    {
        QFETCH(QString, column);
        QFETCH(QString, parent);
        QFETCH(QString, count);
        QFETCH(int, typeItem);
        MainWindowFixture f;
        // Generating the arclist first gives the box known content, to show the refused channel
        // build leaves it as it was.
        f.click(u"generateArclistButton");
        fillNavigation(f, column, parent, count, typeItem);
        QStringList outputWhileShown;
        // Collects the box's text once per message shown; a single entry equal to kInitialBlock
        // means the box was not touched before the warning.
        f.messages.onMessage = [&](const Message &) { outputWhileShown.append(f.content(kOutput)); };
        f.click(u"generateChannelButton");

        QCOMPARE(f.messages.messages.size(), 1);
        const Message &message = f.messages.messages[0];
        QCOMPARE(message.text, u"搞混了！上级栏目和本级栏目请不要一次出现，只能填一个空。");
        QCOMPARE(message.icon, MessageIcon::Warning);
        // Unlike the other messages on this page, the conflict warning carries a title.
        QCOMPARE(message.title, u"导航栏目调用野心太大，失败");
        QCOMPARE(outputWhileShown, QStringList{kInitialBlock});
        QCOMPARE(f.content(kOutput), kInitialBlock);
        // The refusal changes none of the navigation inputs.
        QCOMPARE(f.content(u"channelColumnIdEdit"), column);
        QCOMPARE(f.content(u"channelParentIdEdit"), parent);
        QCOMPARE(f.content(u"channelCountEdit"), count);
    }

    // The two builders share one output box; each replaces whatever it holds.
    void buildersReplaceEachOther()
    {
        // Alternating the builders, with a hand edit in between, leaves each time exactly the last
        // builder's block.
        MainWindowFixture f;
        f.click(u"generateArclistButton");
        f.click(u"generateChannelButton");
        QCOMPARE(f.content(kOutput), kTopLevelMenu);
        f.click(u"generateArclistButton");
        QCOMPARE(f.content(kOutput), kInitialBlock);
        f.type(kOutput, u"edited\nby hand"_s);
        f.click(u"generateChannelButton");
        QCOMPARE(f.content(kOutput), kTopLevelMenu);
    }

    void ruleLabelsAreRed_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("red");
        // The first three labels state the form's rules and are expected red; the two field
        // captions are not.
        QTest::newRow("或") << u"channelOrLabel"_s << true;
        QTest::newRow("栏目ID与上级栏目选一个") << u"channelOneOfLabel"_s << true;
        QTest::newRow("全空则生成顶级栏目菜单") << u"channelAllEmptyLabel"_s << true;
        QTest::newRow("栏目ID") << u"channelColumnIdLabel"_s << false;
        QTest::newRow("栏目属性") << u"channelTypeLabel"_s << false;
    }

    // Red as the form's rules are: in red's hue, at a lightness that reads on the theme's
    // background (which the desktop test checks on a light and a dark theme).
    void ruleLabelsAreRed()
    {
        QFETCH(QString, label);
        QFETCH(bool, red);
        MainWindowFixture f;
        // qobject_cast gives null for a label that is not an AccentLabel, which counts as not red;
        // an AccentLabel counts as red only when its accent is exactly QColor(255, 0, 0).
        const auto *accent = qobject_cast<const AccentLabel *>(f.widget<QLabel>(label));
        QCOMPARE(accent && accent->accent() == QColor(255, 0, 0), red);
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs each private slot of
// HomePageTest as a test.
QTEST_MAIN(HomePageTest)
#include "tst_homepage.moc"
