// "追加" beside each page's main output box: while it is on, every generate or pick of the page
// follows the box's text on a line of its own, so that several tags make one copy; the toggle is
// remembered for each page.
#include "app/Preferences.h"
#include "app/PreferencesFile.h"
#include "support/ArclistTexts.h"
#include "support/MainWindowFixture.h"
#include "support/PrivateSettings.h"

#include <QCheckBox>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"{dede:field.title/}"_s;
const QString kPubdate = u"{dede:field.pubdate function=\"MyDate('Y-m-d H:i',@me)\"/}"_s;
const QString kBody = u"{dede:field.body/}"_s;
const QString kPrevious = u"{dede:prenext get='pre'/}"_s;
const QString kNext = u"{dede:prenext get='next'/}"_s;

} // namespace

class AppendOutputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Remembered settings go to a folder of the test's own, never the user's.
        UsePrivateSettingsFolder();
    }

    void cleanup() { QFile::remove(PreferencesPath()); }

    void everyPageHasItsToggle_data()
    {
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("beside"); // the button in the toggle's row
        QTest::newRow("首页标签") << u"arclistAppendCheck"_s << u"copyArclistButton"_s;
        QTest::newRow("列表标签") << u"listAppendCheck"_s << u"copyListButton"_s;
        QTest::newRow("内容标签") << u"contentAppendCheck"_s << u"copyContentButton"_s;
        QTest::newRow("幻灯片") << u"slideshowAppendCheck"_s << u"copySlideshowButton"_s;
        QTest::newRow("自定义字段") << u"addfieldsAppendCheck"_s << u"generateAddfieldsButton"_s;
        QTest::newRow("SQL调用整理") << u"sqlAppendCheck"_s << QString();
    }

    void everyPageHasItsToggle()
    {
        QFETCH(QString, toggle);
        QFETCH(QString, beside);
        MainWindowFixture f;
        auto *check = f.widget<QCheckBox>(toggle);
        f.click(toggle);
        QCOMPARE(check->text(), u"追加");
        QVERIFY(check->isChecked());
        if (!beside.isEmpty()) {
            const QWidget *button = f.widget(beside);
            QCOMPARE(check->parentWidget(), button->parentWidget());
            QVERIFY(check->geometry().top() < button->geometry().bottom());
            QVERIFY(check->geometry().bottom() > button->geometry().top());
        }
    }

    // An article's title, date, body and previous and next links in one box.
    void picksFollowOneAnother_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("before"); // what the box holds first
        QTest::addColumn<QString>("after");
        const QString article = kTitle + u"\r\n"_s + kPubdate + u"\r\n"_s + kBody + u"\r\n"_s + kPrevious
            + u"\r\n"_s + kNext;
        QTest::newRow("off") << false << u"earlier"_s << kNext;
        QTest::newRow("on, empty box") << true << QString() << article;
        QTest::newRow("on, after a text") << true << u"earlier"_s << u"earlier\r\n"_s + article;
        QTest::newRow("on, after a line break") << true << u"earlier\r\n"_s << u"earlier\r\n"_s + article;
        QTest::newRow("on, after an empty line") << true << u"earlier\r\n\r\n"_s << u"earlier\r\n\r\n"_s + article;
    }

    void picksFollowOneAnother()
    {
        QFETCH(bool, append);
        QFETCH(QString, before);
        QFETCH(QString, after);
        MainWindowFixture f;
        f.widget<QCheckBox>(u"contentAppendCheck")->setChecked(append);
        f.type(u"contentOutput", before);
        for (const QString &pick : {u"titlePick"_s, u"pubdatePick"_s, u"bodyPick"_s, u"previousPick"_s, u"nextPick"_s})
            f.click(pick);
        QCOMPARE(f.content(u"contentOutput"), after);
        // The copy button and Ctrl+Shift+C copy the box whole.
        SetClipboardText(QString());
        f.click(u"copyContentButton");
        QCOMPARE(ClipboardText(), after);
        SetClipboardText(QString());
        f.window().copyCurrentPage();
        QCOMPARE(ClipboardText(), after);
    }

    void generatesFollowOneAnother()
    {
        MainWindowFixture f;
        f.click(u"arclistAppendCheck");
        f.click(u"generateArclistButton");
        f.click(u"generateArclistButton");
        QCOMPARE(f.content(u"arclistOutput"), kInitialBlock + u"\r\n"_s + kInitialBlock);
        f.click(u"listAppendCheck");
        f.click(u"generateListButton");
        const QString list = f.content(u"listOutput");
        f.click(u"generateListButton");
        QCOMPARE(f.content(u"listOutput"), list + u"\r\n"_s + list);
    }

    // The title list shown while the summary reminder is up follows the earlier text too, and the
    // block written after it takes its place.
    void reminderShowsItsTextAfterTheEarlierOne()
    {
        MainWindowFixture f;
        f.click(u"arclistAppendCheck");
        f.click(u"arclistStyle4Radio");
        f.type(u"arclistOutput", u"earlier"_s);
        QString duringMessage;
        f.messages.onMessage = [&](const Message &) { duringMessage = f.content(u"arclistOutput"); };
        f.click(u"generateArclistButton");
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(duringMessage, u"earlier\r\n"_s + kInitialBlock); // the title list of the initial inputs
        QCOMPARE(f.content(u"arclistOutput"),
                 u"earlier\r\n{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n"_s
                     + kPictureSummaryTemplate + u"\r\n{/dede:arclist}"_s);
    }

    // Only the main output box appends: the header tags' own box still shows one tag.
    void otherBoxesStillReplace()
    {
        MainWindowFixture f;
        f.click(u"arclistAppendCheck");
        f.click(u"siteNamePick");
        f.click(u"siteUrlPick");
        QCOMPARE(f.content(u"headerFooterOutput"), u"{dede:global.cfg_cmsurl/}");
    }

    void togglesAreRememberedForEachPage()
    {
        {
            MainWindowFixture f;
            f.click(u"listAppendCheck");
            f.click(u"sqlAppendCheck");
            SavePreferences(f.window());
        }
        MainWindowFixture f;
        RestorePreferences(f.window());
        QStringList on;
        for (const QCheckBox *check : f.window().findChildren<QCheckBox *>()) {
            if (check->isChecked())
                on << check->objectName();
        }
        on.sort();
        QCOMPARE(on, QStringList({u"listAppendCheck"_s, u"sqlAppendCheck"_s}));
        QCOMPARE(f.window().appendingPages(), QStringList({u"listTab"_s, u"sqlTab"_s}));
        // "恢复默认值" leaves the toggles as they are.
        f.window().resetInputs();
        QCOMPARE(f.window().appendingPages(), QStringList({u"listTab"_s, u"sqlTab"_s}));
    }

    // A page not built yet takes its toggle when it is built; a tab the window has not is dropped.
    void pagesBuiltLaterTakeTheirToggle()
    {
        MainWindow window;
        window.setAppendingPages({u"sqlTab"_s, u"noSuchTab"_s});
        QCOMPARE(window.appendingPages(), QStringList({u"sqlTab"_s}));
        window.setCurrentPage(5);
        QVERIFY(window.findChild<QCheckBox *>(u"sqlAppendCheck"_s)->isChecked());
    }
};

QTEST_MAIN(AppendOutputTest)
#include "tst_appendoutput.moc"
