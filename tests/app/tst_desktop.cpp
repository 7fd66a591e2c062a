// The window as a desktop tool on real widgets: keyboard use, Qt's own words in Chinese, names
// for assistive technology, and quiet copy confirmations.
#include "app/FormWidgets.h"
#include "app/Preferences.h"
#include "app/PreferencesFile.h"
#include "app/pages/Page.h"
#include "app/Program.h"
#include "support/MainWindowFixture.h"
#include "support/PrivateSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <climits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Looks up the window's page tab widget by its object name; every page number in these tests is an
// index into it.
QTabWidget *tabs(MainWindowFixture &f)
{
    return f.widget<QTabWidget>(u"pageTabs");
}

void showPage(MainWindowFixture &f, int page)
{
    // Some fixtures build a page only the first time its tab is shown, so switching the index is
    // what creates that page's widgets.
    tabs(f)->setCurrentIndex(page);
    // Processing events lets the tab switch and any page built by it settle before the test looks
    // for widgets or types into them.
    QApplication::processEvents();
}

// Sends a key to the window as the focused widget would receive it, shortcuts included.
void pressKeys(MainWindowFixture &f, QWidget *focus, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // Shortcuts bound to the window fire only while it is the active window, so it is activated
    // and the target is focused before the key goes out.
    f.window().activateWindow();
    focus->setFocus();
    // Activation and focus changes arrive as events, so they are processed before the key;
    // otherwise the key could reach a widget that does not yet have focus.
    QApplication::processEvents();
    QTest::keyClick(focus, key, modifiers);
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Remembered settings go to a folder of the test's own, never the user's.
        UsePrivateSettingsFolder();
        // Clears whatever an earlier run left in the default settings, so each test starts with
        // nothing remembered, as the default position checked in remembersPlacePageAndQuietCopies
        // needs.
        QSettings().clear();
    }

    // "网站编码": the builders write title and summary lengths in the bytes of the site's
    // charset, and the status line measures headers in them; the choice reaches pages built later.
    void siteCharsetSetsTheLengths_data()
    {
        QTest::addColumn<QString>("menuEntry");
        QTest::addColumn<QString>("arclistHeader");
        QTest::addColumn<QString>("listHeader");
        // GBK's 20 and 30 bytes are 10 and 15 Chinese characters at two bytes each; the UTF-8
        // row's 27 and 42 are 3×10−3 and 3×15−3, the same character counts.
        QTest::newRow("GBK, as the form opens")
            << u"&GBK"_s << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }"_s
            << u"{dede:list row='20' pagesize='20' titlelen='30'}"_s;
        // DedeCMS's UTF-8 cutting keeps n Chinese characters for a length of 3n-3 (measured).
        QTest::newRow("UTF-8") << u"&UTF-8"_s << u"{dede:arclist typeid=1 row=5 titlelen=27 orderby='pubdate' }"_s
                               << u"{dede:list row='20' pagesize='20' titlelen='42'}"_s;
    }

    void siteCharsetSetsTheLengths()
    {
        QFETCH(QString, menuEntry);
        QFETCH(QString, arclistHeader);
        QFETCH(QString, listHeader);
        // In this mode a page other than the first is built only when its tab is first shown,
        // which lets the test pick the charset before the list page exists.
        MainWindowFixture f(MainWindowFixture::Pages::BuiltWhenShown);
        auto *menu = f.widget<QMenu>(u"siteCharsetMenu");
        // The title carries the &E mnemonic, so the menu opens with Alt+E.
        QCOMPARE(menu->title(), u"网站编码(&E)");
        // Entries are found by their visible text with the & mnemonic marker, so the data rows
        // name them the same way.
        MenuAction(*menu, menuEntry)->trigger();
        f.click(u"generateArclistButton");
        QVERIFY2(f.content(u"arclistOutput").startsWith(arclistHeader), qPrintable(f.content(u"arclistOutput")));
        // The list page must not exist yet; otherwise the check below would only show that an
        // existing page was updated, not that a new page starts from the choice.
        QVERIFY(!f.window().findChild<QWidget *>(u"listOutput"_s)); // not built yet
        showPage(f, 1); // built after the choice
        // The newly built page holds the same charset as the window, so its header lengths follow
        // the menu choice.
        QCOMPARE(f.window().page(1).siteCharset(), f.window().siteCharset());
        f.click(u"generateListButton");
        QVERIFY2(f.content(u"listOutput").startsWith(listHeader), qPrintable(f.content(u"listOutput")));
        // The two entries exclude each other.
        int checked = 0;
        // Counting across all of the menu's actions also catches a case where both entries end up
        // checked.
        for (const QAction *action : menu->actions())
            checked += action->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
    }

    // A page built after the choice has its output boxes' checker measure tag headers in the
    // site's charset: 400 Chinese characters are 800 bytes in GBK, 1,200 in UTF-8, and a header
    // past 1,024 bytes DedeCMS drops.
    void pagesBuiltLaterMeasureInTheSiteCharset_data()
    {
        QTest::addColumn<QString>("menuEntry");
        QTest::addColumn<QStringList>("rules");
        QTest::newRow("GBK") << u"&GBK"_s << QStringList();
        // Only the UTF-8 row crosses 1,024 bytes, so only it expects a finding.
        QTest::newRow("UTF-8") << u"&UTF-8"_s << QStringList{u"header-too-long"_s};
    }

    void pagesBuiltLaterMeasureInTheSiteCharset()
    {
        QFETCH(QString, menuEntry);
        QFETCH(QStringList, rules);
        MainWindowFixture f(MainWindowFixture::Pages::BuiltWhenShown);
        MenuAction(*f.widget<QMenu>(u"siteCharsetMenu"), menuEntry)->trigger();
        showPage(f, 1);
        // The row value goes into the list tag's header, so 400 characters here give a header of
        // 800 or 1,200 bytes depending on the charset.
        f.type(u"listRowsEdit", QString(400, u'列'));
        f.click(u"generateListButton");
        QStringList found;
        // Only header-too-long findings are kept, so other rules a 400-character value might raise
        // do not affect the comparison.
        for (const Finding &finding : f.widget<FormTextEdit>(u"listOutput")->findings()) {
            if (finding.rule == u"header-too-long")
                found.append(finding.rule);
        }
        // An empty list for GBK and exactly one finding for UTF-8; a second finding of the same
        // rule would also fail the comparison.
        QCOMPARE(found, rules);
    }

    void remembersPlacePageAndQuietCopies_data()
    {
        QTest::addColumn<QPoint>("closedAt");
        QTest::addColumn<QPoint>("opensAt");
        QTest::newRow("on the screen") << QPoint(120, 90) << QPoint(120, 90);
        // A place off every screen is not restored; the window opens at the same 50,50 it uses
        // when nothing is remembered.
        QTest::newRow("off every screen") << QPoint(-5000, -4000) << QPoint(50, 50);
    }

    void remembersPlacePageAndQuietCopies()
    {
        QFETCH(QPoint, closedAt);
        QFETCH(QPoint, opensAt);
        {
            // The first window lives in its own block, so it saves and is destroyed before the
            // second window restores from what it wrote.
            MainWindowFixture f;
            // Restoring before anything is saved shows the defaults: position 50,50 and the first
            // page.
            RestorePreferences(f.window());
            QCOMPARE(f.window().pos(), QPoint(50, 50)); // nothing remembered yet
            QCOMPARE(tabs(f)->currentIndex(), 0);
            f.window().move(closedAt);
            // Page 4 is remembered and is also where the typed field below lives.
            showPage(f, 4);
            f.window().setQuietCopies(true);
            // Before any choice the window reports GBK; switching to UTF-8 shows that the saved
            // value differs from the default.
            QCOMPARE(f.window().siteCharset(), HeaderBytes::Gbk); // the builders' GBK, as the form has it
            f.window().setSiteCharset(HeaderBytes::Utf8);
            f.type(u"addfieldsChannelTypeEdit", u"7"_s); // a typed value is remembered
            // Position, page, quiet copies, charset and the typed value are all written at this
            // point.
            SavePreferences(f.window());
        }
        MainWindowFixture f;
        // A fresh window reads what the first one saved.
        RestorePreferences(f.window());
        QCOMPARE(f.window().pos(), opensAt);
        QCOMPARE(tabs(f)->currentIndex(), 4);
        QVERIFY(f.window().quietCopies());
        QCOMPARE(f.window().siteCharset(), HeaderBytes::Utf8);
        QCOMPARE(f.content(u"addfieldsChannelTypeEdit"), u"7"_s);
        // The preferences file is removed so later tests do not start from these saved values.
        QFile::remove(PreferencesPath());
    }

    // A remembered place is used only when the title bar can be taken hold of there: the offscreen
    // screen is 800x800, the window about 630 wide. Places far outside (a file edited by hand)
    // must neither overflow nor be written back.
    void restoresOnlyReachablePlaces_data()
    {
        // The saved value is a QVariant so that the last row can store a string where a point is
        // expected.
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QPoint>("opensAt");
        QTest::newRow("whole title bar on the screen") << QVariant(QPoint(10, 20)) << QPoint(10, 20);
        // At x = 736 the window keeps 64 pixels of its title bar on the 800-pixel screen, which is
        // enough to grab; at 799 only one pixel is left, so the default is used.
        QTest::newRow("a grip of the title bar at the right edge") << QVariant(QPoint(800 - 64, 100))
                                                                   << QPoint(800 - 64, 100);
        QTest::newRow("one pixel at the right edge") << QVariant(QPoint(799, 100)) << QPoint(50, 50);
        QTest::newRow("title bar above the top") << QVariant(QPoint(100, -10)) << QPoint(50, 50);
        QTest::newRow("title bar below the bottom") << QVariant(QPoint(100, 790)) << QPoint(50, 50);
        // With x at INT_MAX, adding the window's width of about 630 would overflow an int; the
        // test expects the default place, not a wrapped value.
        QTest::newRow("largest coordinate") << QVariant(QPoint(INT_MAX, 0)) << QPoint(50, 50);
        QTest::newRow("largest coordinates") << QVariant(QPoint(INT_MAX, INT_MAX)) << QPoint(50, 50);
        QTest::newRow("smallest coordinates") << QVariant(QPoint(INT_MIN, INT_MIN)) << QPoint(50, 50);
        QTest::newRow("not a point") << QVariant(u"120,90"_s) << QPoint(50, 50);
    }

    void restoresOnlyReachablePlaces()
    {
        QFETCH(QVariant, saved);
        QFETCH(QPoint, opensAt);
        // The value is written straight into the INI file under window/position, the key the
        // program reads its place from.
        QSettings(PreferencesPath(), QSettings::IniFormat).setValue(u"window/position"_s, saved);
        MainWindowFixture f;
        RestorePreferences(f.window());
        QCOMPARE(f.window().pos(), opensAt);
        // Removing the file keeps each row independent of the ones before it.
        QFile::remove(PreferencesPath());
    }

    // Whatever is found at the preferences' place, the program starts with its defaults, never
    // blocks or reads without bound, and writes back a file of its own keys alone.
    void oddPreferencesFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a large file of other keys") << u"large"_s;
        QTest::newRow("a small file with other keys") << u"foreign"_s;
        QTest::newRow("a named pipe") << u"fifo"_s;
        QTest::newRow("a file QSettings cannot parse") << u"malformed"_s;
        QTest::newRow("a value QSettings' decoder recurses into") << u"nested"_s;
    }

    void oddPreferencesFiles()
    {
        QFETCH(QString, kind);
        const QString path = PreferencesPath();
        // The folder is made first, because neither mkfifo nor QFile creates missing parent
        // folders.
        QDir().mkpath(QFileInfo(path).path());
        // Anything left from an earlier row is removed, since mkfifo fails when the path already
        // exists.
        QFile::remove(path);
        if (kind == u"fifo") {
#ifdef Q_OS_UNIX
            // Opening a named pipe for reading blocks until a writer appears, and none ever does,
            // so a program that simply opened the file would hang here.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
#else
            QSKIP("named pipes are a Unix matter");
#endif
        } else if (kind == u"malformed") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The [window] page=3 line comes before lines QSettings cannot parse, so the check
            // below shows that the page is still read from a partly broken file.
            file.write("[window]\npage=3\n[=c\n4epy]\n");
        } else if (kind == u"nested") {
            // Lists of one list, 30,000 deep, the bytes as they are (a file of 240 KB): QSettings
            // overflowed the stack decoding them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The @Variant( prefix makes QSettings decode what follows as a serialized QVariant;
            // 30,000 levels at 8 bytes each give the 240,000 bytes of the file.
            file.write("[window]\npage=3\n[inputs]\narclist\\keyword=@Variant(");
            for (int level = 0; level < 30'000; ++level)
                file.write(QByteArray("\x00\x00\x00\x09\x00\x00\x00\x01", 8));
            file.write(")\n");
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[window]\npage=3\n[other]\n");
            // The large file gets 20,000 foreign keys and the small one only 2; both start with
            // page=3.
            for (int key = 0; key < (kind == u"large" ? 20000 : 2); ++key)
                file.write("key" + QByteArray::number(key) + "=some value the program never wrote\n");
        }
        {
            MainWindowFixture f;
            RestorePreferences(f.window());
            // The small foreign, malformed and nested files still give their page=3; the large
            // file and the pipe leave the first page (index 0).
            QCOMPARE(tabs(f)->currentIndex(), kind == u"foreign" || kind == u"malformed" || kind == u"nested" ? 3 : 0);
            // The deeply nested keyword value must not reach the keyword box; the box stays empty.
            QCOMPARE(f.content(u"arclistKeywordEdit"), QString());
            // Moving to page 2 before saving shows that the saved page replaces the file's 3.
            showPage(f, 2);
            SavePreferences(f.window());
        }
        const QFileInfo written(path);
        QVERIFY(written.isFile());
        // Under 200 bytes means none of the foreign keys, 20,000 of them in the large row, were
        // carried into the rewritten file.
        QVERIFY2(written.size() < 200, qPrintable(QString::number(written.size())));
        QSettings settings(path, QSettings::IniFormat);
        // Exactly three keys: the program's own, with nothing left over from the foreign content.
        QCOMPARE(settings.allKeys().size(), 3);
        QCOMPARE(settings.value(u"window/page"_s).toInt(), 2);
        QFile::remove(path);
    }

    // The coloured hints (the channel group's red rules, the content page's red note, the pink
    // "输 出") read at 4.5:1 on a light and on a dark theme, in their own hue.
    void colouredHintsReadOnEveryTheme()
    {
        MainWindowFixture f;
        // Showing every page in turn makes sure the hints on each page have been created before
        // they are counted.
        for (int page = 0; page < tabs(f)->count(); ++page)
            showPage(f, page);
        const QList<AccentLabel *> hints = f.window().findChildren<AccentLabel *>();
        // Five coloured hints across all pages; a new or removed hint changes this count.
        QCOMPARE(hints.size(), 5);
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        // The dark palette is made by hand: a dark grey window with light grey text, keeping the
        // rest of the light palette.
        dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
        dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
        // The guard puts the light palette back even when a failed check leaves the test early, so
        // later tests do not run on the dark theme.
        const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
        for (const QPalette &palette : {light, dark}) {
            QApplication::setPalette(palette);
            QApplication::processEvents(); // the new palette reaches the widgets
            for (const AccentLabel *hint : hints) {
                const QColor text = hint->palette().color(QPalette::WindowText);
                const QColor background = hint->palette().color(QPalette::Window);
                // The label must show the theme's own window colour, so it cannot reach the ratio
                // by painting its own background.
                QCOMPARE(background, palette.color(QPalette::Window));
                const double ratio = ContrastRatio(text, background);
                QVERIFY2(ratio >= 4.5, qPrintable(u"%1: %2 on %3 is %4:1"_s.arg(hint->text(), text.name(),
                                                                                   background.name()).arg(ratio)));
                // Hues are compared around the colour circle: 359 and 2 give |357| % 360 = 357,
                // and min(357, 3) = 3, which counts as the same hue.
                const int hueApart = std::abs(text.hslHue() - hint->accent().hslHue()) % 360;
                QVERIFY2(std::min(hueApart, 360 - hueApart) <= 3, qPrintable(hint->text() + u": "_s + text.name()));
            }
        }
    }

    void tabLeavesAMultiLineBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("page");
        // One row per page that has a multi-line output box.
        QTest::newRow("arclist output") << u"arclistOutput"_s << 0;
        QTest::newRow("list page output") << u"listOutput"_s << 1;
        QTest::newRow("slideshow output") << u"slideshowOutput"_s << 3;
        QTest::newRow("custom fields output") << u"addfieldsOutput"_s << 4;
        QTest::newRow("sql output") << u"sqlOutput"_s << 5;
    }

    void tabLeavesAMultiLineBox()
    {
        QFETCH(QString, box);
        QFETCH(int, page);
        MainWindowFixture f;
        showPage(f, page);
        auto *output = f.widget<QPlainTextEdit>(box);
        // Text is put in first so that a TAB typed into the box would show up in the content
        // checked below.
        output->setPlainText(u"{dede:x/}"_s);
        // A QPlainTextEdit inserts a tab character by default, so focus leaving on Tab shows that
        // the window passes Tab on to focus movement instead.
        pressKeys(f, output, Qt::Key_Tab);
        QVERIFY(!output->hasFocus());
        QCOMPARE(f.content(box), u"{dede:x/}"); // no TAB typed into the text that is copied
        // Shift+Tab arrives as Key_Backtab with the Shift modifier, which is how this test sends
        // it.
        pressKeys(f, output, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!output->hasFocus());
        QCOMPARE(f.content(box), u"{dede:x/}");
    }

    void ctrlTabStillSwitchesPages()
    {
        MainWindowFixture f;
        // Even from an output box that no longer takes Tab, Ctrl+Tab must still reach the tab
        // widget and move from page 0 to 1.
        pressKeys(f, f.widget(u"arclistOutput"), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs(f)->currentIndex(), 1);
    }

    void keysPressTheFocusedButton_data()
    {
        // Keys and modifiers are stored as ints in the data table and cast back when sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    void keysPressTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MainWindowFixture f;
        auto *button = f.widget<QPushButton>(u"generateArclistButton");
        QSignalSpy clicks(button, &QPushButton::clicked);
        pressKeys(f, button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // QTRY_COMPARE keeps processing events while it waits, so a click that comes after the key
        // event returns is still counted.
        QTRY_COMPARE(clicks.size(), 1);
        // The click ran the arclist generator, not just emitted the signal.
        QVERIFY(f.content(u"arclistOutput").startsWith(u"{dede:arclist typeid=1 row=5"));
    }

    void ctrlReturnGeneratesOnTheCurrentPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("start");
        QTest::newRow("home page: arclist") << 0 << u"arclistOutput"_s << u"{dede:arclist typeid=1"_s;
        QTest::newRow("list page") << 1 << u"listOutput"_s << u"{dede:list row='20'"_s;
        // A null start means Ctrl+Return generates nothing on this page, and the output box must
        // stay empty.
        QTest::newRow("content page: none") << 2 << u"contentOutput"_s << QString();
        QTest::newRow("slideshow") << 3 << u"slideshowOutput"_s << u"<script language='javascript'>"_s;
        QTest::newRow("custom fields") << 4 << u"addfieldsOutput"_s << u"{dede:arclist addfields=''"_s;
        QTest::newRow("sql page: none") << 5 << u"sqlOutput"_s << QString();
    }

    void ctrlReturnGeneratesOnTheCurrentPage()
    {
        QFETCH(int, page);
        QFETCH(QString, output);
        QFETCH(QString, start);
        MainWindowFixture f;
        showPage(f, page);
        // The key goes to the current page's widget, so the shortcut must work from anywhere on
        // the page.
        pressKeys(f, tabs(f)->currentWidget(), Qt::Key_Return, Qt::ControlModifier);
        // isNull tells the no-output rows apart from a real prefix; an empty but non-null string
        // would match any output through startsWith.
        if (start.isNull())
            QCOMPARE(f.content(output), QString());
        else
            QVERIFY2(f.content(output).startsWith(start), qPrintable(f.content(output)));
    }

    void ctrlShiftCCopiesTheCurrentPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::newRow("home page") << 0 << u"arclistOutput"_s << int(MessageIcon::Information) << QString();
        // Only the list page confirms with no icon and the title 复制; the other pages use an
        // information icon with no title.
        QTest::newRow("list page") << 1 << u"listOutput"_s << int(MessageIcon::None) << u"复制"_s;
        QTest::newRow("content page") << 2 << u"contentOutput"_s << int(MessageIcon::Information) << QString();
        QTest::newRow("slideshow") << 3 << u"slideshowOutput"_s << int(MessageIcon::Information) << QString();
        QTest::newRow("custom fields") << 4 << u"addfieldsOutput"_s << int(MessageIcon::Information) << QString();
        QTest::newRow("sql page") << 5 << u"sqlOutput"_s << int(MessageIcon::Information) << QString();
    }

    void ctrlShiftCCopiesTheCurrentPage()
    {
        QFETCH(int, page);
        QFETCH(QString, output);
        QFETCH(int, icon);
        QFETCH(QString, title);
        MainWindowFixture f;
        showPage(f, page);
        // The box holds line feeds, but the copy writes CR LF; the tab and trailing space survive
        // unchanged.
        const QString text = u"第一行\r\n\t第二行 "_s;
        f.widget<QPlainTextEdit>(output)->setPlainText(u"第一行\n\t第二行 "_s);
        pressKeys(f, tabs(f)->currentWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ClipboardText(), text);
        // Each copy gives exactly one confirmation.
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].text, u"复制成功！");
        QCOMPARE(int(f.messages.messages[0].icon), icon);
        QCOMPARE(f.messages.messages[0].title, title);
    }

    // Ctrl+Shift+C takes the box last written into or focused: a pick's small box, or the main
    // box once the user clicks back into it.
    void ctrlShiftCCopiesTheBoxLastUsed()
    {
        MainWindowFixture f;
        showPage(f, 0);
        f.widget<QPlainTextEdit>(u"arclistOutput"_s)->setPlainText(u"主输出"_s);
        // Clicking the site-name pick writes its tag into a small box of its own, which makes that
        // box the last one used.
        f.click(u"siteNamePick");
        pressKeys(f, tabs(f)->currentWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ClipboardText(), u"{dede:global.cfg_webname/}"_s);
        // Pressing the keys with the main box focused makes it the box last used again.
        pressKeys(f, f.widget<QPlainTextEdit>(u"arclistOutput"_s), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ClipboardText(), u"主输出"_s);
        // Each of the two copies was confirmed once.
        QCOMPARE(f.messages.messages.size(), 2);
    }

    // Nothing to copy is no copy: the clipboard keeps its text and the status line says why.
    void emptyCopyIsNoSuccess()
    {
        MainWindowFixture f;
        showPage(f, 3);
        // A known text is placed first so that an unchanged clipboard can be seen; the slideshow
        // box starts empty.
        SetClipboardText(u"left over"_s);
        pressKeys(f, tabs(f)->currentWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ClipboardText(), u"left over"_s);
        // No confirmation is shown; only the status line gives the reason.
        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(f.window().statusBar()->currentMessage(), u"没有复制：输出框是空的"_s);
    }

    void ctrlDigitBringsAPageForward()
    {
        MainWindowFixture f;
        // Ctrl+7 down to Ctrl+1 map to pages 6 to 0, because Key_1 to Key_7 are consecutive key
        // codes; counting down makes every press move to a different page.
        for (int page = 6; page >= 0; --page) {
            pressKeys(f, tabs(f)->currentWidget(), Qt::Key(Qt::Key_1 + page), Qt::ControlModifier);
            QCOMPARE(tabs(f)->currentIndex(), page);
        }
    }

    void menuShowsItsShortcuts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys");
        // Shortcuts are compared as QKeySequence, so the comparison does not depend on how the
        // text is written.
        QTest::newRow("隐藏") << u"隐藏"_s << QKeySequence(u"Ctrl+H"_s);
        QTest::newRow("关闭") << u"关闭"_s << QKeySequence(u"Ctrl+Q"_s);
    }

    void menuShowsItsShortcuts()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        MainWindowFixture f;
        QCOMPARE(MenuAction(*f.widget<QMenu>(u"programMenu"), item)->shortcut(), keys);
    }

    void ctrlHHidesTheWindow()
    {
        MainWindowFixture f;
        pressKeys(f, tabs(f)->currentWidget(), Qt::Key_H, Qt::ControlModifier);
        // Ctrl+H only has to hide the window; this checks visibility, not that the program quit.
        QVERIFY(!f.window().isVisible());
    }

    void previewClickChecksItsStyle()
    {
        MainWindowFixture f;
        // Clicking each preview in turn, 1 to 5, shows that every click moves the check from the
        // radio ticked before it.
        for (int style = 1; style <= 5; ++style) {
            f.click(u"arclistStyle%1Preview"_s.arg(style));
            QVERIFY(f.checked(u"arclistStyle%1Radio"_s.arg(style)));
        }
    }

    void everyInputHasAnAccessibleName()
    {
        MainWindowFixture f;
        QStringList unnamed;
        for (QWidget *input : f.window().findChildren<QWidget *>()) {
            // An editable QComboBox has its own QLineEdit child, which takes its name from the
            // combo box, so line edits inside a combo box are skipped.
            if ((qobject_cast<QLineEdit *>(input) || qobject_cast<QComboBox *>(input)) && input->accessibleName().isEmpty()
                && !input->parentWidget()->inherits("QComboBox"))
                unnamed << input->objectName();
        }
        // The message lists the object names of every unnamed input, so a single failure shows all
        // of them.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", ")));
        QCOMPARE(f.widget(u"arclistColumnIdEdit")->accessibleName(), u"栏目ID");
        QCOMPARE(f.widget(u"channelParentIdEdit")->accessibleName(), u"上级栏目ID");
        QCOMPARE(f.widget(u"arclistDateStyleCombo")->accessibleName(), u"时间样式");
        QStringList styleNames;
        for (int style = 1; style <= 5; ++style)
            styleNames << f.widget(u"arclistStyle%1Radio"_s.arg(style))->accessibleName();
        // The style radios' names must start with 样式 and their number so they can be told apart by
        // name; the rest of each name is free.
        for (int style = 1; style <= 5; ++style)
            QVERIFY(styleNames[style - 1].startsWith(u"样式"_s + QString::number(style)));
    }

    void quietCopiesGoToTheStatusBar()
    {
        MainWindowFixture f;
        // With quiet copies on, the confirmation goes to the status bar instead of the message
        // list.
        f.window().setQuietCopies(true);
        // Generating first gives the list box text to copy; copying an empty box does not count as
        // a success.
        f.click(u"generateListButton");
        f.click(u"copyListButton");
        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(f.window().statusBar()->currentMessage(), u"复制成功！");
        f.window().setQuietCopies(false);
        f.click(u"copyListButton");
        // Turning quiet copies off brings the confirmation back as a message.
        QCOMPARE(f.messages.messages.size(), 1);
        QVERIFY(MenuAction(*f.widget<QMenu>(u"programMenu"), u"复制后不再提示"_s)->isCheckable());
    }

    // Ticking "不再提示" in a copy confirmation does what the menu's "复制后不再提示" does, and the
    // menu shows it: the next copy is confirmed in the status bar.
    void tickingTheConfirmationsCheckBoxQuietsCopies()
    {
        MainWindowFixture f;
        // Real boxes are turned on so that the copy opens a modal QMessageBox the timer below can
        // answer.
        f.window().messages().setShowsBoxes(true);
        const QAction *menuEntry = MenuAction(*f.widget<QMenu>(u"programMenu"), u"复制后不再提示"_s);
        QVERIFY(!menuEntry->isChecked());
        f.click(u"generateListButton");
        // The timer is set before the click because the modal box runs its own event loop and
        // blocks the click until it closes; the timer fires inside that loop.
        QTimer::singleShot(0, this, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // The check box is ticked before OK so the answer reaches the window as the box
            // closes.
            box->checkBox()->click();
            box->button(QMessageBox::Ok)->click();
        });
        f.click(u"copyListButton");
        // The one box shown was still recorded as a message.
        QCOMPARE(f.messages.messages.size(), 1);
        QVERIFY(f.window().quietCopies());
        // The menu entry follows the quiet setting that the box's check box changed.
        QVERIFY(menuEntry->isChecked());
        f.click(u"copyListButton");
        // The second copy adds no message; its confirmation is the status line instead.
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.window().statusBar()->currentMessage(), u"复制成功！");
    }

    void qtsOwnWordsAreChinese()
    {
        // Loads Qt's own Chinese translation into the running application, so Qt's standard
        // captions below come out in Chinese.
        InstallQtTranslation(*QCoreApplication::instance());
        QMessageBox box(QMessageBox::NoIcon, u"t"_s, u"x"_s, QMessageBox::Ok);
        // 确定 is the translated caption of the standard OK button.
        QCOMPARE(box.button(QMessageBox::Ok)->text(), u"确定");
        QLineEdit edit;
        // The caller owns the menu that createStandardContextMenu returns, so the unique_ptr
        // deletes it.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList captions;
        for (const QAction *action : menu->actions())
            captions << action->text();
        // Captions carry mnemonics and shortcut text, so the check looks for the words inside them
        // instead of comparing exactly.
        const QString all = captions.join(u' ');
        // Qt's Chinese translation writes Undo as 撤消, the older form of 撤销.
        QVERIFY2(all.contains(u"撤销") || all.contains(u"撤消"), qPrintable(all));
        for (const QString &word : {u"剪切"_s, u"复制"_s, u"粘贴"_s})
            QVERIFY2(all.contains(word), qPrintable(all));
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots, each one fed by its _data
// function where it has one.
QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
