#include "app/Preferences.h"

#include "app/MainWindow.h"
#include "app/PreferencesFile.h"
#include "core/IniFile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

using namespace Qt::StringLiterals;

#include <algorithm>

namespace {

// The height of a title bar, and the part of its width that must be on a screen to take hold of.
constexpr int kTitleBarHeight = 24;
constexpr int kTitleBarGrip = 64;

// The title bar must be reachable on some screen, to drag the window back by it: its whole height
// and a good grip of its width inside one screen's available area. Positions come from the
// preferences file, bounded there, so no rectangle below overflows.
bool reachable(const QPoint &topLeft, const QSize &size)
{
    const QRect titleBar(topLeft, QSize(size.width(), kTitleBarHeight));
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect onScreen = screen->availableGeometry().intersected(titleBar);
        if (onScreen.height() == kTitleBarHeight && onScreen.width() >= std::min(kTitleBarGrip, size.width()))
            return true;
    }
    return false;
}

} // namespace

void RestorePreferences(MainWindow &window)
{
    QString problem;
    const SavedPreferences preferences = ReadPreferences(PreferencesPath(), &problem);
    if (!problem.isEmpty()) {
        // Kept aside as it is, never written over: the user may want what it holds.
        const QFileInfo file(PreferencesPath());
        QString notMoved;
        const QString aside = file.exists() || file.isSymLink() ? SetFileAside(PreferencesPath(), &notMoved) : QString();
        window.statusBar()->showMessage(
            aside.isEmpty() ? u"偏好设置文件读不了：%1 %2。这次用默认值"_s.arg(PreferencesPath(), problem)
                            : u"偏好设置文件读不了：%1 %2。已原样改名为 %3，这次用默认值"_s.arg(PreferencesPath(), problem, aside),
            30000);
    }
    if (preferences.position && reachable(*preferences.position, window.size()))
        window.move(*preferences.position);
    if (preferences.page >= 0 && preferences.page < MainWindow::kPageCount)
        window.setCurrentPage(preferences.page);
    window.setQuietCopies(preferences.quietCopies);
    window.setSiteCharset(preferences.siteCharset);
    window.setRememberedSiteRoot(preferences.siteRoot);
    window.restoreInputs(preferences.inputs);
    window.setAppendingPages(preferences.appendingPages);
}

void SavePreferences(const MainWindow &window)
{
    SavedPreferences preferences;
    preferences.position = window.pos();
    preferences.page = window.currentPage();
    preferences.quietCopies = window.quietCopies();
    preferences.siteCharset = window.siteCharset();
    preferences.siteRoot = window.siteRoot();
    preferences.inputs = window.changedInputs();
    preferences.appendingPages = window.appendingPages();
    QString setAside;
    const QString problem = WritePreferences(PreferencesPath(), preferences, &setAside);
    if (!setAside.isEmpty())
        qWarning("Vellumark could not read %s: it is kept as %s", qUtf8Printable(PreferencesPath()), qUtf8Printable(setAside));
    if (!problem.isEmpty())
        qWarning("Vellumark cannot save its preferences in %s: %s", qUtf8Printable(PreferencesPath()), qUtf8Printable(problem));
}
