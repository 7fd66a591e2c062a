// Memory over many copies: the arclist page's generate and copy buttons clicked 10,000 times,
// each confirmation box answered at once, against the same number of boxes made afresh each
// time (what every copy cost before the window reused its box). Prints the resident memory
// growth per copy of each.
//
//   copy_bench [copies]

#include "app/MainWindow.h"
#include "app/Messages.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

double residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0 : 0;
}

// Answers every message box as soon as it is shown.
class BoxAnswerer : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
        }
        return false;
    }
};

// Growth in KiB per copy between copy 100 and the last.
double growthPerCopy(int copies, const std::function<void()> &copy)
{
    for (int n = 0; n < 100; ++n)
        copy();
    const double before = residentKiB();
    for (int n = 100; n < copies; ++n)
        copy();
    return (residentKiB() - before) / double(copies - 100);
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is named (run it under Xvfb with QT_QPA_PLATFORM=xcb); the
    // platform's notes on every box shown are not wanted here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    });
    QApplication app(argc, argv);
    const int copies = argc > 1 ? std::max(200, std::atoi(argv[1])) : 10000;
    BoxAnswerer answerer;
    app.installEventFilter(&answerer);

    auto *window = new MainWindow;
    window->show();
    auto *generate = window->findChild<QPushButton *>(QStringLiteral("generateArclistButton"));
    auto *copyButton = window->findChild<QPushButton *>(QStringLiteral("copyArclistButton"));
    const double reused = growthPerCopy(copies, [&] {
        generate->click();
        copyButton->click();
    });
    const double fresh = growthPerCopy(copies, [&] {
        MakeMessageBox({QStringLiteral("复制成功！"), MessageIcon::Information, QString()}, window)->exec();
    });
    std::printf("resident memory growth per copy over %d copies (%s)\n", copies,
                qUtf8Printable(QGuiApplication::platformName()));
    std::printf("  the window's copy button, one box reused : %8.3f KiB\n", reused);
    std::printf("  a new box for every copy (baseline)      : %8.3f KiB\n", fresh);
    std::printf("  resident memory at the end: %.0f KiB\n", residentKiB());
    return 0;
}
