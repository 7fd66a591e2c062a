/*
 * Implements the fixture's construction and its user-like actions on the real MainWindow. The
 * constructor turns off the message presenter's boxes and copies each presented message into the
 * Recorder, then builds every page if asked, shows the window and completes its start-up. click,
 * type and select act on one control found through widget(), content and editBoxContents read edit
 * boxes through BoxText, and the clipboard helpers use the application clipboard directly.
 */
#include "support/MainWindowFixture.h"

#include "app/EditBoxes.h"
#include "app/pages/Page.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

MainWindowFixture::MainWindowFixture(Pages pages)
    : m_window(std::make_unique<MainWindow>())
{
    // Closing the window would otherwise delete it while the unique_ptr still owns it, and the
    // pointer would delete it again.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false); // the fixture owns it
    m_window->messages().setShowsBoxes(false);
    QObject::connect(&m_window->messages(), &MessagePresenter::presented, [this](const Message &message) {
        messages.messages.append(message);
        if (messages.onMessage)
            messages.onMessage(message);
    });
    // With BuiltWhenShown only the pages the window builds itself exist, so widget() finds no
    // control of a page not yet shown.
    if (pages == Pages::BuiltUpFront)
        m_window->ensureAllPages();
    m_window->show();
    m_window->completeStartUp();
}

MainWindowFixture::~MainWindowFixture() = default;

QString MainWindowFixture::content(QStringView name) const
{
    return BoxText(*widget(name));
}

bool MainWindowFixture::checked(QStringView radio) const
{
    return widget<QRadioButton>(radio)->isChecked();
}

void MainWindowFixture::click(QStringView name)
{
    auto *control = widget(name);
    auto *tabs = widget<QTabWidget>(u"pageTabs");
    // The page holding the control is made current, so the control is visible and the mouse click
    // reaches it.
    for (int page = 0; page < tabs->count(); ++page) {
        if (tabs->widget(page)->isAncestorOf(control))
            tabs->setCurrentIndex(page);
    }
    QVERIFY2(control->isVisible(), qPrintable(name.toString() + QStringLiteral(" is not visible")));
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void MainWindowFixture::type(QStringView name, const QString &text)
{
    QWidget *box = widget(name);
    box->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->selectAll();
        line->del();
        line->insert(text);
    } else {
        // A box that is not a QLineEdit must be a QPlainTextEdit; widget<> aborts the test
        // otherwise.
        auto *multi = widget<QPlainTextEdit>(name);
        multi->selectAll();
        multi->insertPlainText(text);
    }
}

void MainWindowFixture::select(QStringView combo, int index)
{
    widget<QComboBox>(combo)->setCurrentIndex(index);
}

QHash<QString, QString> MainWindowFixture::editBoxContents() const
{
    QHash<QString, QString> contents;
    // Only named boxes are collected; if two pages held the same name, the one found later would
    // win.
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        for (const QWidget *control : m_window->page(page).findChildren<QWidget *>()) {
            const bool editBox = qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control);
            if (editBox && !control->objectName().isEmpty())
                contents.insert(control->objectName(), content(control->objectName()));
        }
    }
    return contents;
}

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void SetClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
