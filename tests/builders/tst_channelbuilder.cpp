// Channel navigation blocks of the home page: the texts byte for byte and the conflict warning.
#include "support/MainWindowFixture.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kOutput = u"编辑框_标签输出1"_s;

// The top-level column menu: every box empty, "顶级栏目" selected. 102 bytes.
const QString kTopLevelMenu =
    u"{dede:channel type='top'}\r\n"
    u"\r\n"
    u"<a href='[field:typelink/]'>[field:typename/]</a> \r\n"
    u"\r\n"
    u"\r\n"
    u"\r\n"
    u"{/dede:channel}"_s;

// The block of the arclist form as the window opens.
const QString kArclistBlock =
    u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n"
    u"\r\n"
    u"<a href='[field:arcurl/]'>[field:title/]</a>  <br/>\r\n"
    u"\r\n"
    u"{/dede:arclist}"_s;

// Types column, parent and count in that order and then selects the type item; only the conflict
// test uses it.
void fillNavigation(MainWindowFixture &f, const QString &column, const QString &parent, const QString &count,
                    int typeItem)
{
    f.type(u"编辑框_导航栏目ID", column);
    f.type(u"编辑框_导航上级栏目", parent);
    f.type(u"编辑框_导航栏目数", count);
    f.select(u"组合框_导航属性", typeItem);
}

} // namespace

class ChannelBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // With every navigation box empty and item 0 selected, the button builds the top-level menu
    // and raises no message.
    void topLevelMenu()
    {
        MainWindowFixture f;
        f.click(u"按钮_生成导航");
        QCOMPARE(f.content(kOutput), kTopLevelMenu);
        QCOMPARE(GbkSize(f.content(kOutput)), 102);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Type items 0, 1 and 2 give 'top', 'self' and 'son', and -1 drops type. Column, parent and
    // count are copied untrimmed and unescaped, each written as "name ='value'" with a space
    // before the equals sign.
    void block_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("typeItem");
        QTest::addColumn<QString>("openingTag");
        QTest::newRow("all empty, top level") << u""_s << u""_s << u""_s << 0 << u"{dede:channel type='top'}"_s;
        QTest::newRow("all empty, same level") << u""_s << u""_s << u""_s << 1 << u"{dede:channel type='self'}"_s;
        QTest::newRow("all empty, sub-columns") << u""_s << u""_s << u""_s << 2 << u"{dede:channel type='son'}"_s;
        QTest::newRow("all empty, no type") << u""_s << u""_s << u""_s << -1 << u"{dede:channel}"_s;
        // The parent value 3 is written as typeid ='3', the same attribute a column ID produces.
        QTest::newRow("parent column and count")
            << u""_s << u"3"_s << u"8"_s << 2 << u"{dede:channel type='son' typeid ='3' row ='8'}"_s;
        QTest::newRow("column") << u"5"_s << u""_s << u""_s << 1 << u"{dede:channel type='self' typeid ='5'}"_s;
        // A single space counts as a filled column and is written between the quotes.
        QTest::newRow("column of one space") << u" "_s << u""_s << u""_s << 0 << u"{dede:channel type='top' typeid =' '}"_s;
        QTest::newRow("count copied as typed") << u""_s << u""_s << u"abc"_s << 0 << u"{dede:channel type='top' row ='abc'}"_s;
        QTest::newRow("quote copied as typed") << u"5'"_s << u""_s << u""_s << -1 << u"{dede:channel typeid ='5''}"_s;
        QTest::newRow("type, column, count") << u"7"_s << u""_s << u"4"_s << 1
            << u"{dede:channel type='self' typeid ='7' row ='4'}"_s;
        QTest::newRow("parent and count without type")
            << u""_s << u"3"_s << u"8"_s << -1 << u"{dede:channel typeid ='3' row ='8'}"_s;
    }

    // The expected text is the row's opening tag followed by the menu's fixed link body.
    void block()
    {
        QFETCH(QString, column);
        QFETCH(QString, parent);
        QFETCH(QString, count);
        QFETCH(int, typeItem);
        QFETCH(QString, openingTag);
        MainWindowFixture f;
        // Filled from the last box to the first: the attributes keep their own order.
        f.select(u"组合框_导航属性", typeItem);
        f.type(u"编辑框_导航栏目数", count);
        f.type(u"编辑框_导航上级栏目", parent);
        f.type(u"编辑框_导航栏目ID", column);
        f.click(u"按钮_生成导航");
        QCOMPARE(f.content(kOutput),
                 openingTag + u"\r\n\r\n<a href='[field:typelink/]'>[field:typename/]</a> \r\n\r\n\r\n\r\n{/dede:channel}"_s);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Column and parent both filled, even with a single space, is a conflict whatever the count
    // and type.
    void columnAndParentConflict_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("typeItem");
        QTest::newRow("both with count and type") << u"5"_s << u"3"_s << u"8"_s << 2;
        QTest::newRow("both without count or type") << u"5"_s << u"3"_s << u""_s << -1;
        QTest::newRow("column of one space") << u" "_s << u"3"_s << u""_s << 0;
    }

    // The arclist block is generated first so the test can show that the rejected click leaves the
    // output box as it was and leaves all three navigation boxes unchanged.
    void columnAndParentConflict()
    {
        QFETCH(QString, column);
        QFETCH(QString, parent);
        QFETCH(QString, count);
        QFETCH(int, typeItem);
        MainWindowFixture f;
        f.click(u"生成_标签");
        fillNavigation(f, column, parent, count, typeItem);
        f.click(u"按钮_生成导航");

        QCOMPARE(f.messages.messages.size(), 1);
        const Message &message = f.messages.messages[0];
        QCOMPARE(message.text, u"搞混了！上级栏目和本级栏目请不要一次出现，只能填一个空。");
        QCOMPARE(message.icon, MessageIcon::Warning);
        QCOMPARE(message.title, u"导航栏目调用野心太大，失败");
        QCOMPARE(f.content(kOutput), kArclistBlock);
        QCOMPARE(f.content(u"编辑框_导航栏目ID"), column);
        QCOMPARE(f.content(u"编辑框_导航上级栏目"), parent);
        QCOMPARE(f.content(u"编辑框_导航栏目数"), count);
    }

    // The two builders share one output box; each replaces whatever it holds.
    void buildersReplaceEachOther()
    {
        MainWindowFixture f;
        f.click(u"生成_标签");
        f.click(u"按钮_生成导航");
        QCOMPARE(f.content(kOutput), kTopLevelMenu);
        f.click(u"生成_标签");
        QCOMPARE(f.content(kOutput), kArclistBlock);
        f.type(kOutput, u"edited\nby hand"_s);
        f.click(u"按钮_生成导航");
        QCOMPARE(f.content(kOutput), kTopLevelMenu);
    }

    // Three of these labels must be pure red and two must not.
    void ruleLabelsAreRed_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("red");
        QTest::newRow("或") << u"标签25"_s << true;
        QTest::newRow("栏目ID与上级栏目选一个") << u"标签46"_s << true;
        QTest::newRow("全空则生成顶级栏目菜单") << u"标签47"_s << true;
        QTest::newRow("栏目ID") << u"标签38"_s << false;
        QTest::newRow("栏目属性") << u"标签45"_s << false;
    }

    void ruleLabelsAreRed()
    {
        QFETCH(QString, label);
        QFETCH(bool, red);
        MainWindowFixture f;
        // The label palette's WindowText colour is compared with 255, 0, 0 exactly, so any other
        // shade counts as not red.
        const QColor colour = f.widget<QLabel>(label)->palette().color(QPalette::WindowText);
        QCOMPARE(colour == QColor(255, 0, 0), red);
    }
};

QTEST_MAIN(ChannelBuilderTest)
#include "tst_channelbuilder.moc"
