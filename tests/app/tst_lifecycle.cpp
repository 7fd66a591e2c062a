// Showing, hiding and closing the main window on the real widgets.
#include "app/Program.h"
#include "core/Version.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Finds a program menu item by its caption, so tests trigger the same action the menu bar and the
// tray offer.
QAction *menuItem(MainWindowFixture &f, const QString &caption)
{
    return MenuAction(*f.widget<QMenu>(u"programMenu"), caption);
}

// Emits the tray icon's activated signal directly, so the window's handling of each reason runs
// without a real click in the notification area.
void trayAction(MainWindowFixture &f, QSystemTrayIcon::ActivationReason reason)
{
    auto *tray = f.window().findChild<QSystemTrayIcon *>();
    QVERIFY(tray);
    emit tray->activated(reason);
}

// Finds the window that RunProgram creates for itself, which no fixture holds, by its object name
// among the top-level widgets; it returns null if none has that name.
QWidget *topLevelMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"MainWindow")
            return widget;
    }
    return nullptr;
}

} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT

private slots:
    // Checks the state right after start-up: the size, the first page in front, the tab captions,
    // the program menu's ten items in order, the tray icon and the combo boxes.
    void windowAsLoaded()
    {
        MainWindowFixture f;
        QWidget *root = &f.window();
        QVERIFY(root->isVisible());
        QCOMPARE(root->windowTitle(), u"Vellumark");
        // About the form's 627 by 571, with the status bar below it.
        QVERIFY2(root->width() >= 600 && root->width() <= 760, qPrintable(QString::number(root->width())));
        QVERIFY2(root->height() >= 560 && root->height() <= 680, qPrintable(QString::number(root->height())));
        QVERIFY(root->windowIcon().availableSizes().contains(QSize(128, 128)));
        auto *tabs = f.widget<QTabWidget>(u"pageTabs");
        QCOMPARE(tabs->currentIndex(), 0);
        const QStringList captions{u"首页标签"_s, u"列表标签"_s, u"内容标签"_s, u" 幻灯片"_s,
                                   u"自定义字段"_s, u"SQL调用整理"_s, u"联系作者"_s};
        QCOMPARE(tabs->count(), captions.size());
        for (int page = 0; page < tabs->count(); ++page)
            QCOMPARE(tabs->tabText(page), captions[page]);
        auto *menu = f.widget<QMenu>(u"programMenu");
        QCOMPARE(menu->title(), u"程序菜单");
        // The form's three items, a separator, opening a site, the copy choice, the site's
        // charset, keeping a tag, managing the tags kept and the inputs' reset.
        QCOMPARE(menu->actions().size(), 10);
        QCOMPARE(menu->actions()[0]->text(), u"显示");
        QCOMPARE(menu->actions()[1]->text(), u"隐藏");
        QCOMPARE(menu->actions()[2]->text(), u"关闭");
        QVERIFY(menu->actions()[3]->isSeparator());
        QCOMPARE(menu->actions()[4]->text(), u"打开网站目录…(&O)");
        QCOMPARE(menu->actions()[5]->text(), u"复制后不再提示");
        QVERIFY(!menu->actions()[5]->isChecked()); // off: the form's message box confirms copies
        QCOMPARE(menu->actions()[6]->text(), u"网站编码(&E)");
        QCOMPARE(menu->actions()[7]->text(), u"保存为我的标签…(&S)");
        QCOMPARE(menu->actions()[8]->text(), u"管理我的标签…(&M)");
        QCOMPARE(menu->actions()[9]->text(), u"恢复默认值(&D)");
        QVERIFY(root->findChild<QMenuBar *>()->actions().contains(menu->menuAction()));
        auto *tray = root->findChild<QSystemTrayIcon *>();
        QVERIFY(tray);
        QCOMPARE(tray->toolTip(), u"Vellumark");
        // The 20 images come in 128, 96, 80, 72, 64, 48, 32, 24 and 16 pixels, and the icon
        // reports each size once, which makes nine.
        QCOMPARE(tray->icon().availableSizes().size(), 9); // the nine sizes among the 20 images
        const auto combos = root->findChildren<QComboBox *>();
        QCOMPARE(combos.size(), 7);
        for (auto *combo : combos)
            QVERIFY2(combo->currentIndex() == 0, qPrintable(combo->objectName())); // every combo box opens on item 0
    }

    // Only the page in front is built at start-up; another is built, wired and fitted when it is
    // first shown, and then works like any other.
    void pagesAreBuiltWhenFirstShown()
    {
        // Built without the fixture so that no page has been opened yet when the children are
        // counted.
        MainWindow window;
        window.messages().setShowsBoxes(false);
        // The window lives on the stack, so closing it must not delete it as well.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        // The output box of the page in front exists, while those of pages 1 and 5 do not yet.
        QVERIFY(window.findChild<QWidget *>(u"arclistOutput"_s));
        QVERIFY(!window.findChild<QWidget *>(u"listOutput"_s));
        QVERIFY(!window.findChild<QWidget *>(u"sqlOutput"_s));
        const QSize size = window.size();

        auto *tabs = window.findChild<QTabWidget *>(u"pageTabs"_s);
        // Showing page 1 for the first time is what builds it, so its generate button can only be
        // found after this.
        tabs->setCurrentIndex(1);
        auto *generate = window.findChild<QPushButton *>(u"generateListButton"_s);
        QVERIFY(generate);
        QVERIFY(generate->isVisible());
        QTest::mouseClick(generate, Qt::LeftButton);
        QVERIFY(window.findChild<QPlainTextEdit *>(u"listOutput"_s)->toPlainText().startsWith(u"{dede:list row='20'"));
        QVERIFY(!window.findChild<QWidget *>(u"sqlOutput"_s));
        // Building a page later must not resize the window the user already sees.
        QCOMPARE(window.size(), size); // at the form's font no page needs more room

        // Building every page must not build a second copy of the list page, which has already
        // been built once.
        window.ensureAllPages();
        QVERIFY(window.findChild<QWidget *>(u"sqlOutput"_s));
        QCOMPARE(window.findChildren<QPushButton *>(u"generateListButton"_s).size(), 1); // each page built once
    }

    void contactPageShowsNameAndVersion()
    {
        MainWindowFixture f;
        auto *tabs = f.widget<QTabWidget>(u"pageTabs");
        QStringList texts;
        for (auto *label : tabs->widget(6)->findChildren<QLabel *>())
            texts << label->text();
        // The contact page holds exactly these two labels in this order, the second taking the
        // version from kVellumarkVersion.
        QCOMPARE(texts, QStringList({u"Vellumark"_s, u"版本 "_s + QString::fromLatin1(kVellumarkVersion)}));
    }

    void hideButtonStaysInFrontOnEveryPage()
    {
        MainWindowFixture f;
        auto *tabs = f.widget<QTabWidget>(u"pageTabs");
        auto *button = f.widget(u"hideButton");
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            // childAt at the button's centre returns the button only when no other widget of the
            // page covers it.
            const QPoint centre = button->geometry().center();
            QCOMPARE(button->parentWidget()->childAt(centre), button);
        }
    }

    void hideAndShow()
    {
        MainWindowFixture f;
        QWidget *root = &f.window();
        f.click(u"hideButton");
        QVERIFY(!root->isVisible());
        menuItem(f, u"显示"_s)->trigger();
        QVERIFY(root->isVisible());
        menuItem(f, u"隐藏"_s)->trigger();
        QVERIFY(!root->isVisible());
        // Hiding is idempotent, as is the repeated show further down.
        menuItem(f, u"隐藏"_s)->trigger(); // hiding a hidden window changes nothing
        QVERIFY(!root->isVisible());
        trayAction(f, QSystemTrayIcon::Trigger);
        QVERIFY(root->isVisible());
        menuItem(f, u"显示"_s)->trigger(); // showing a shown window changes nothing
        QVERIFY(root->isVisible());
        menuItem(f, u"隐藏"_s)->trigger();
        trayAction(f, QSystemTrayIcon::DoubleClick);
        QVERIFY(root->isVisible());
    }

    void trayContextClickPopsUpTheProgramMenu_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("window shown") << false;
        QTest::newRow("window hidden") << true;
    }

    void trayContextClickPopsUpTheProgramMenu()
    {
        QFETCH(bool, hidden);
        MainWindowFixture f;
        if (hidden)
            f.click(u"hideButton");
        auto *menu = f.widget<QMenu>(u"programMenu");
        QVERIFY(!menu->isVisible());
        trayAction(f, QSystemTrayIcon::Context);
        // QTRY_VERIFY allows for the menu appearing through the event loop rather than at once.
        QTRY_VERIFY(menu->isVisible());
        // Popping up the menu leaves the window as it was, hidden or shown.
        QCOMPARE(f.window().isVisible(), !hidden);
        // Closing the popup keeps it from lingering into the next test.
        menu->close();
    }

    void otherTrayActivationsDoNothing_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick);
        QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown);
    }

    void otherTrayActivationsDoNothing()
    {
        QFETCH(int, reason);
        MainWindowFixture f;
        f.click(u"hideButton");
        // Each reason is tried once with the window hidden and once shown; neither case changes
        // the window or opens the menu.
        trayAction(f, QSystemTrayIcon::ActivationReason(reason));
        QVERIFY(!f.window().isVisible());
        QVERIFY(!f.widget<QMenu>(u"programMenu")->isVisible());
        menuItem(f, u"显示"_s)->trigger();
        trayAction(f, QSystemTrayIcon::ActivationReason(reason));
        QVERIFY(f.window().isVisible());
        QVERIFY(!f.widget<QMenu>(u"programMenu")->isVisible());
    }

    void withoutATrayHidingMinimisesInstead()
    {
        MainWindowFixture f;
        // With no tray to hide into, hiding keeps the window visible but minimised, and showing
        // restores it.
        TrayAvailabilityOverride noTray(false);
        QWidget *root = &f.window();
        f.click(u"hideButton");
        QVERIFY(root->isVisible());
        QVERIFY(root->isMinimized());
        menuItem(f, u"显示"_s)->trigger();
        QVERIFY(root->isVisible());
        QVERIFY(!root->isMinimized());
        menuItem(f, u"隐藏"_s)->trigger();
        QVERIFY(root->isVisible());
        QVERIFY(root->isMinimized());
    }

    // Hidden to the tray, the window comes back minimised when the notification area goes away.
    void theWindowIsNotStrandedWhenTheTrayGoes()
    {
        MainWindowFixture f;
        f.click(u"hideButton");
        QVERIFY(!f.window().isVisible());
        // The window stays hidden while the tray remains available, so only the tray going away
        // brings it back.
        QTest::qWait(700);
        QVERIFY(!f.window().isVisible()); // the tray is still there
        {
            // The tray is reported gone only inside this block; the window must reappear within
            // three seconds, minimised rather than in front.
            TrayAvailabilityOverride trayGone(false);
            QTRY_VERIFY_WITH_TIMEOUT(f.window().isVisible(), 3000);
            QVERIFY(f.window().isMinimized());
        }
    }

    void everyPageKeepsItsContentsThroughHideAndShow()
    {
        MainWindowFixture f;
        QWidget *root = &f.window();
        QMap<QObject *, QString> texts;
        int serial = 0;
        for (auto *box : root->findChildren<QLineEdit *>()) {
            // The counter runs across both loops, so every box gets a different text, and the line
            // breaks and spaces test that nothing trims or rewrites it.
            box->setText(u"行 %1\r\n "_s.arg(++serial));
            // Records what the box itself holds after setText, so the comparison after showing
            // holds whatever the box does with the line break.
            texts.insert(box, box->text());
        }
        for (auto *box : root->findChildren<QPlainTextEdit *>()) {
            box->setPlainText(u"多行 %1\n\tx "_s.arg(++serial));
            texts.insert(box, box->toPlainText());
        }
        for (auto *combo : root->findChildren<QComboBox *>())
            combo->setCurrentIndex(combo->count() - 1);
        for (auto *radio : root->findChildren<QRadioButton *>())
            radio->setChecked(true); // the last of each group stays checked
        QMap<QObject *, bool> checked;
        // Records the actual states, because checking every radio button in turn leaves only the
        // last of each group checked.
        for (auto *radio : root->findChildren<QRadioButton *>())
            checked.insert(radio, radio->isChecked());
        // Page 4 in front, so the test also shows that hiding and showing keep the current page.
        f.widget<QTabWidget>(u"pageTabs")->setCurrentIndex(4);

        f.click(u"hideButton");
        QVERIFY(!root->isVisible());
        menuItem(f, u"显示"_s)->trigger();

        QCOMPARE(f.widget<QTabWidget>(u"pageTabs")->currentIndex(), 4);
        for (auto *box : root->findChildren<QLineEdit *>())
            QCOMPARE(box->text(), texts.value(box));
        for (auto *box : root->findChildren<QPlainTextEdit *>())
            QCOMPARE(box->toPlainText(), texts.value(box));
        for (auto *combo : root->findChildren<QComboBox *>())
            QCOMPARE(combo->currentIndex(), combo->count() - 1);
        for (auto *radio : root->findChildren<QRadioButton *>())
            QCOMPARE(radio->isChecked(), checked.value(radio));
    }

    void closeEndsTheLoopWithExitCodeZero_data()
    {
        QTest::addColumn<bool>("hiddenFirst");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("menu item, shown") << false << true;
        QTest::newRow("menu item, hidden") << true << true;
        QTest::newRow("window closed otherwise") << false << false;
    }

    void closeEndsTheLoopWithExitCodeZero()
    {
        QFETCH(bool, hiddenFirst);
        QFETCH(bool, byMenu);
        // The tray is reported available, so the hidden case really hides the window rather than
        // minimising it.
        TrayAvailabilityOverride tray(true);
        QPointer<QWidget> window;
        // The zero-delay timer fires only once RunProgram's event loop is running, when its window
        // exists and can be found and closed.
        QTimer::singleShot(0, [&] {
            window = topLevelMainWindow();
            QVERIFY(window);
            if (hiddenFirst) {
                MenuAction(*window->findChild<QMenu *>(u"programMenu"_s), u"隐藏"_s)->trigger();
                QVERIFY(!window->isVisible());
            }
            if (byMenu)
                MenuAction(*window->findChild<QMenu *>(u"programMenu"_s), u"关闭"_s)->trigger();
            else
                window->close();
        });
        // Returns only after the loop ends, and its exit code must be zero for the menu item and
        // for an ordinary close alike.
        QCOMPARE(RunProgram(), 0);
        // The QPointer turns null once the window is deleted, which shows that closing destroyed
        // it rather than hiding it.
        QVERIFY(window.isNull()); // the window was destroyed, with its tray icon
    }
};

QTEST_MAIN(LifecycleTest)
#include "tst_lifecycle.moc"
