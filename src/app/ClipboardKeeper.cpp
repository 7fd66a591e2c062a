#include "app/ClipboardKeeper.h"

#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Runs the loop until the clipboard belongs to another program, or the time is up.
void waitUntilClipboardIsTaken(int milliseconds)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard())
        return;
    QEventLoop loop;
    QObject::connect(clipboard, &QClipboard::changed, &loop, [&loop, clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            loop.quit();
    });
    if (milliseconds > 0)
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void HandOverClipboard(const QString &programPath)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != u"xcb" || !clipboard->ownsClipboard() || clipboard->text().isEmpty())
        return;
    // The text goes to the keeper through a file only this user can read; the keeper deletes it.
    QTemporaryFile file(QDir::tempPath() + u"/vellumark-clipboard-XXXXXX"_s);
    file.setAutoRemove(false);
    if (!file.open() || file.write(clipboard->text().toUtf8()) < 0 || !file.flush())
        return;
    file.close();
    if (!QProcess::startDetached(programPath, {QString::fromLatin1(kKeepClipboardArgument), file.fileName()})) {
        QFile::remove(file.fileName());
        return;
    }
    waitUntilClipboardIsTaken(3000);
}

int KeepClipboard(const QString &textFile)
{
    QFile file(textFile);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QString text = QString::fromUtf8(file.readAll());
    file.remove();
    QGuiApplication::clipboard()->setText(text);
    waitUntilClipboardIsTaken(0);
    return 0;
}
