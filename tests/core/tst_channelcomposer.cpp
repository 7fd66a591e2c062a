// Channel navigation blocks from the composer: the texts byte for byte, and the refusal of a
// column together with a parent column.
#include "core/ChannelComposer.h"
#include "support/GbkSize.h"

#include <QTest>

// Runs ComposeChannel over hand-built ChannelRequests. Its text must equal an expected opening tag
// followed by the unchanging body in kRest. When both a column and a parent are given, it must
// return no text and a warning instead. The data-driven slots carry ChannelType through QTest
// rows, which needs it declared as a metatype. Column, parent, count and current style are
// expected to be copied into the tag exactly as typed, and empty boxes leave their attribute out.
Q_DECLARE_METATYPE(ChannelType)

using namespace Qt::StringLiterals;

namespace {

// The top-level column menu: every box empty, "顶级栏目" selected. 102 bytes.
const QString kTopLevelMenu =
    u"{dede:channel type='top'}\r\n"
    u"\r\n"
    u"<a href='[field:typelink/]'>[field:typename/]</a> \r\n"
    u"\r\n"
    u"\r\n"
    u"\r\n"
    u"{/dede:channel}"_s;

// What follows every opening tag.
const QString kRest = u"\r\n\r\n<a href='[field:typelink/]'>[field:typename/]</a> \r\n\r\n\r\n\r\n{/dede:channel}"_s;

} // namespace

class ChannelComposerTest : public QObject {
    Q_OBJECT

private slots:
    void topLevelMenu()
    {
        // A default request stands for the untouched form: every box empty and the top-level type.
        const ChannelResult result = ComposeChannel(ChannelRequest());
        QVERIFY(result.text.has_value());
        QCOMPARE(*result.text, kTopLevelMenu);
        // Every character of the menu is ASCII, one byte each: 27 for the opening tag and its line
        // break, 2 for the blank line, 52 for the link line, 6 for three more breaks and 15 for
        // the closing tag, 102 in all.
        QCOMPARE(GbkSize(*result.text), 102);
        // A block that composes carries no message at all.
        QVERIFY(!result.message);
    }

    // Each row gives the three boxes, the type and the whole opening tag expected. Attributes
    // appear in the order type, typeid, row, and typeid and row each have a space before '='.
    void block_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("count");
        QTest::addColumn<ChannelType>("type");
        QTest::addColumn<QString>("openingTag");
        QTest::newRow("all empty, top level")
            << u""_s << u""_s << u""_s << ChannelType::Top << u"{dede:channel type='top'}"_s;
        QTest::newRow("all empty, same level")
            << u""_s << u""_s << u""_s << ChannelType::SameLevel << u"{dede:channel type='self'}"_s;
        QTest::newRow("all empty, sub-columns")
            << u""_s << u""_s << u""_s << ChannelType::Children << u"{dede:channel type='son'}"_s;
        // ChannelType::None writes no type attribute at all, not an empty one.
        QTest::newRow("all empty, no type") << u""_s << u""_s << u""_s << ChannelType::None << u"{dede:channel}"_s;
        // The parent id is written as typeid too, just as a column id is; the conflict test below
        // keeps both from being given at once.
        QTest::newRow("parent column and count")
            << u""_s << u"3"_s << u"8"_s << ChannelType::Children << u"{dede:channel type='son' typeid ='3' row ='8'}"_s;
        QTest::newRow("column")
            << u"5"_s << u""_s << u""_s << ChannelType::SameLevel << u"{dede:channel type='self' typeid ='5'}"_s;
        // A single space is not treated as empty: it is written as typeid =' '.
        QTest::newRow("column of one space")
            << u" "_s << u""_s << u""_s << ChannelType::Top << u"{dede:channel type='top' typeid =' '}"_s;
        QTest::newRow("count copied as typed")
            << u""_s << u""_s << u"abc"_s << ChannelType::Top << u"{dede:channel type='top' row ='abc'}"_s;
        // The typed quote is not escaped, so the tag ends with two quotes in a row.
        QTest::newRow("quote copied as typed")
            << u"5'"_s << u""_s << u""_s << ChannelType::None << u"{dede:channel typeid ='5''}"_s;
        QTest::newRow("type, column, count") << u"7"_s << u""_s << u"4"_s << ChannelType::SameLevel
            << u"{dede:channel type='self' typeid ='7' row ='4'}"_s;
        QTest::newRow("parent and count without type")
            << u""_s << u"3"_s << u"8"_s << ChannelType::None << u"{dede:channel typeid ='3' row ='8'}"_s;
    }

    void block()
    {
        QFETCH(QString, column);
        QFETCH(QString, parent);
        QFETCH(QString, count);
        QFETCH(ChannelType, type);
        QFETCH(QString, openingTag);
        // Fields not named in the designated initializer, such as currentStyle, keep their
        // defaults.
        const ChannelResult result =
            ComposeChannel({.columnId = column, .parentId = parent, .count = count, .type = type});
        QVERIFY(result.text.has_value());
        QCOMPARE(*result.text, openingTag + kRest);
        QVERIFY(!result.message);
    }

    // currentstyle comes after row and is wrapped in double quotes, leaving the single-quoted
    // attributes inside the style unchanged; its leading space in the second row is kept.
    void currentStyle_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("currentStyle");
        QTest::addColumn<QString>("openingTag");
        QTest::newRow("the current column's row in double quotes")
            << u"8"_s << u"<li class='thisclass'><a href='~typelink~'>~typename~</a></li>"_s
            << u"{dede:channel type='top' row ='8' currentstyle=\"<li class='thisclass'><a href='~typelink~'>~typename~</a></li>\"}"_s;
        QTest::newRow("alone, copied as typed")
            << u""_s << u" <b>~typename~</b>"_s << u"{dede:channel type='top' currentstyle=\" <b>~typename~</b>\"}"_s;
        // An empty style adds no currentstyle attribute, even with a count present.
        QTest::newRow("empty writes nothing") << u"8"_s << u""_s << u"{dede:channel type='top' row ='8'}"_s;
    }

    void currentStyle()
    {
        QFETCH(QString, count);
        QFETCH(QString, currentStyle);
        QFETCH(QString, openingTag);
        const ChannelResult result = ComposeChannel({.columnId = {}, .parentId = {}, .count = count,
                                                     .type = ChannelType::Top, .currentStyle = currentStyle});
        QVERIFY(result.text.has_value());
        QCOMPARE(*result.text, openingTag + kRest);
    }

    // A column of one space counts as filled, so it conflicts with a parent just as 5 does, with
    // or without count and type.
    void columnAndParentConflict_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("count");
        QTest::addColumn<ChannelType>("type");
        QTest::newRow("both with count and type") << u"5"_s << u"3"_s << u"8"_s << ChannelType::Children;
        QTest::newRow("both without count or type") << u"5"_s << u"3"_s << u""_s << ChannelType::None;
        QTest::newRow("column of one space") << u" "_s << u"3"_s << u""_s << ChannelType::Top;
    }

    // No text, so the output box keeps what it holds, and a warning with its own title.
    void columnAndParentConflict()
    {
        QFETCH(QString, column);
        QFETCH(QString, parent);
        QFETCH(QString, count);
        QFETCH(ChannelType, type);
        const ChannelResult result =
            ComposeChannel({.columnId = column, .parentId = parent, .count = count, .type = type});
        // The text is absent, not an empty string, so nothing would replace what the output box
        // holds.
        QVERIFY(!result.text);
        QVERIFY(result.message.has_value());
        QCOMPARE(result.message->text, u"搞混了！上级栏目和本级栏目请不要一次出现，只能填一个空。");
        // The icon, title and text are all checked, since the conflict warning has a title of its
        // own.
        QCOMPARE(result.message->icon, MessageIcon::Warning);
        QCOMPARE(result.message->title, u"导航栏目调用野心太大，失败");
    }
};

// Runs without an application object, like the other core tests.
QTEST_APPLESS_MAIN(ChannelComposerTest)
#include "tst_channelcomposer.moc"
