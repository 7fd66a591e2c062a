#include "app/Preferences.h"

#include "app/FormControls.h"
#include "app/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

const QString kPositionKey = u"window/position"_s;
const QString kPageKey = u"window/page"_s;
const QString kQuietCopiesKey = u"copy/quiet"_s;

// The top of the window must be on some screen, to drag the window back by its title bar.
bool reachable(const QPoint &topLeft, const QSize &size)
{
    const QRect titleBar(topLeft, QSize(size.width(), 24));
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(titleBar))
            return true;
    }
    return false;
}

} // namespace

void RestorePreferences(MainWindow &window)
{
    const QSettings settings;
    const QPoint position = settings.value(kPositionKey).toPoint();
    if (settings.contains(kPositionKey) && reachable(position, window.size()))
        window.move(position);
    auto *tabs = FindControl<QTabWidget>(&window, u"选择夹1"_s);
    const int page = settings.value(kPageKey, 0).toInt();
    if (page >= 0 && page < tabs->count())
        tabs->setCurrentIndex(page);
    window.setQuietCopies(settings.value(kQuietCopiesKey, false).toBool());
}

void SavePreferences(const MainWindow &window)
{
    QSettings settings;
    settings.setValue(kPositionKey, window.pos());
    settings.setValue(kPageKey, FindControl<QTabWidget>(&window, u"选择夹1"_s)->currentIndex());
    settings.setValue(kQuietCopiesKey, window.quietCopies());
}
