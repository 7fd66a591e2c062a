// Return and Ctrl+Return on real widgets: Return in an input box presses the generate button of
// that box's builder, Ctrl+Return the one of the builder that holds the focus, and a builder group
// with two buttons presses the one last used.
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The generate buttons by object name. ButtonClicks spies on them in this order, and clicked()
// reports names in this order rather than in the order the clicks happened.
const QStringList kGenerateButtons = {u"generateArclistButton"_s, u"generateChannelButton"_s,
                                      u"generateListButton"_s,    u"generateFlashButton"_s,
                                      u"generateHtml5Button"_s,   u"generateAddfieldsButton"_s};

// Counts the clicks of every generate button of the window.
class ButtonClicks {
public:
    // Fetches each button through the fixture and spies on its clicked signal. Only clicks after
    // construction are counted, so a test builds this after any setup clicks it wants left out.
    explicit ButtonClicks(MainWindowFixture &f)
    {
        for (const QString &name : kGenerateButtons)
            m_spies.push_back(std::make_unique<QSignalSpy>(f.widget<QPushButton>(name), &QPushButton::clicked));
    }

    // The buttons clicked, each once per click, in the order of kGenerateButtons.
    QStringList clicked() const
    {
        QStringList names;
        // For each button in list order, appends its name once per recorded click. For example,
        // two Flash clicks and one HTML5 click give Flash, Flash, HTML5, whichever came first.
        for (qsizetype index = 0; index < kGenerateButtons.size(); ++index) {
            for (qsizetype click = 0; click < m_spies[std::size_t(index)]->count(); ++click)
                names.append(kGenerateButtons[index]);
        }
        return names;
    }

private:
    // Held through unique_ptr because QSignalSpy is a QObject and cannot be copied or moved into
    // the vector.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

// Brings the box's page forward and sends the key to the box as the focused widget receives it,
// the window's shortcuts included.
void PressKey(MainWindowFixture &f, QStringView box, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = f.widget(box);
    // Selects the tab page that holds the box, since a box on a hidden page could not take the
    // focus.
    auto *tabs = f.widget<QTabWidget>(u"pageTabs");
    for (int page = 0; page < tabs->count(); ++page) {
        if (tabs->widget(page)->isAncestorOf(focus))
            tabs->setCurrentIndex(page);
    }
    // The window is activated and pending events are processed before the key. This puts the focus
    // in place and lets the window's Ctrl+Return shortcut fire.
    f.window().activateWindow();
    focus->setFocus();
    QApplication::processEvents();
    // keyClick sends the press and the release to the box itself, where the focused widget would
    // get them.
    QTest::keyClick(focus, key, modifiers);
}

} // namespace

class GenerateKeysTest : public QObject {
    Q_OBJECT

private slots:
    void keyPressesTheButtonOfTheFocusedBuilder_data()
    {
        // Key and modifiers are stored as int and cast back to Qt::Key and Qt::KeyboardModifiers
        // in the test.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("clicked");
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const int keypad = Qt::KeypadModifier;
        const QStringList arclist{u"generateArclistButton"_s};
        const QStringList channel{u"generateChannelButton"_s};
        const QStringList list{u"generateListButton"_s};
        const QStringList flash{u"generateFlashButton"_s};
        const QStringList addfields{u"generateAddfieldsButton"_s};
        QTest::newRow("Return in channel count") << u"channelCountEdit"_s << int(Qt::Key_Return) << none << channel;
        // Keypad Enter is sent with KeypadModifier and must act like Return in the same box.
        QTest::newRow("keypad Enter in channel parent")
            << u"channelParentIdEdit"_s << int(Qt::Key_Enter) << keypad << channel;
        QTest::newRow("Return in channel type") << u"channelTypeCombo"_s << int(Qt::Key_Return) << none << channel;
        QTest::newRow("Return in arclist keyword") << u"arclistKeywordEdit"_s << int(Qt::Key_Return) << none << arclist;
        QTest::newRow("Return in arclist order") << u"arclistOrderCombo"_s << int(Qt::Key_Return) << none << arclist;
        QTest::newRow("Return in list page size") << u"listPageSizeEdit"_s << int(Qt::Key_Return) << none << list;
        QTest::newRow("Return in slideshow count") << u"slideshowCountEdit"_s << int(Qt::Key_Return) << none << flash;
        QTest::newRow("Return in addfields rows") << u"addfieldsRowsEdit"_s << int(Qt::Key_Return) << none << addfields;
        QTest::newRow("Return in addfields sort") << u"addfieldsSortCombo"_s << int(Qt::Key_Return) << none << addfields;
        // A box that belongs to no builder: plain Return presses nothing, hence the empty list.
        QTest::newRow("Return in a picked tag's box") << u"headerFooterOutput"_s << int(Qt::Key_Return) << none
                                                      << QStringList();
        QTest::newRow("Ctrl+Return in channel count")
            << u"channelCountEdit"_s << int(Qt::Key_Return) << ctrl << channel;
        QTest::newRow("Ctrl+Return in channel type")
            << u"channelTypeCombo"_s << int(Qt::Key_Return) << ctrl << channel;
        QTest::newRow("Ctrl+Return on the channel button")
            << u"generateChannelButton"_s << int(Qt::Key_Return) << ctrl << channel;
        QTest::newRow("Ctrl+Return in the arclist output")
            << u"arclistOutput"_s << int(Qt::Key_Return) << ctrl << arclist;
        // Ctrl+Return in the header and footer box presses the arclist button, while plain Return
        // in the same box presses none.
        QTest::newRow("Ctrl+Return in the header and footer box")
            << u"headerFooterOutput"_s << int(Qt::Key_Return) << ctrl << arclist;
        QTest::newRow("Ctrl+Return in the list output") << u"listOutput"_s << int(Qt::Key_Return) << ctrl << list;
    }

    void keyPressesTheButtonOfTheFocusedBuilder()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, clicked);
        // A fresh fixture per row, so focus and last-used state from one row cannot carry into
        // another.
        MainWindowFixture f;
        const ButtonClicks clicks(f);
        PressKey(f, box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicks.clicked(), clicked);
    }

    // The Flash and HTML5 buttons share their boxes: a key presses the one the user last pressed.
    void slideshowKeysPressTheButtonLastUsed_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Return") << int(Qt::ControlModifier);
    }

    void slideshowKeysPressTheButtonLastUsed()
    {
        QFETCH(int, modifiers);
        MainWindowFixture f;
        // Clicked before the spies exist, so only its effect carries into the test: HTML5 becomes
        // the last button used.
        f.click(u"generateHtml5Button");
        const ButtonClicks clicks(f);
        PressKey(f, u"slideshowWidthEdit", Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        f.click(u"generateFlashButton");
        PressKey(f, u"slideshowHeightEdit", Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        // The first Return presses HTML5, the last used. The Flash click and the Return after it
        // then add two Flash clicks. Names are listed in kGenerateButtons order, so Flash comes
        // first.
        QCOMPARE(clicks.clicked(), QStringList({u"generateFlashButton"_s, u"generateFlashButton"_s,
                                                u"generateHtml5Button"_s}));
    }
};

QTEST_MAIN(GenerateKeysTest)
#include "tst_generatekeys.moc"
