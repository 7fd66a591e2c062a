// Time from process start to the first paint of the main window, beside a bare Qt window
// measured in the same run, and the peak memory of each. Each sample is a fresh process.
//
//   startup_bench [runs]          alternates both kinds of window, prints medians and the ratio
//   startup_bench --child KIND    one sample: KIND is "main" or "bare"; prints "<ms> <peak KiB>"

#include "app/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QElapsedTimer sinceStart;

class FirstPaintWatcher : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            const double ms = sinceStart.nsecsElapsed() / 1e6;
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%.3f %ld\n", ms, usage.ru_maxrss);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_done = false;
};

int runChild(int argc, char **argv, bool mainWindow)
{
    QApplication app(argc, argv);
    FirstPaintWatcher watcher;
    std::unique_ptr<Window> window;
    std::unique_ptr<QWidget> bare;
    if (mainWindow) {
        // The watcher must be in place before the window is shown, which loading does.
        app.installEventFilter(&watcher);
        window = LoadMainWindow();
    } else {
        bare = std::make_unique<QWidget>();
        bare->resize(627, 571);
        bare->installEventFilter(&watcher);
        bare->show();
    }
    return app.exec();
}

struct Sample {
    double ms;
    double kib;
};

Sample runOnce(const QString &self, const char *kind)
{
    QProcess child;
    child.start(self, {QStringLiteral("--child"), QString::fromLatin1(kind)});
    child.waitForFinished(30000);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        qFatal("A %s sample printed nothing", kind);
    return {fields[0].toDouble(), fields[1].toDouble()};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    sinceStart.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, std::strcmp(argv[2], "main") == 0);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    QList<double> bareMs, mainMs, bareKib, mainKib;
    for (int run = 0; run < runs; ++run) {
        const Sample bare = runOnce(self, "bare");
        const Sample main = runOnce(self, "main");
        bareMs << bare.ms;
        bareKib << bare.kib;
        mainMs << main.ms;
        mainKib << main.kib;
    }
    std::printf("start to first paint, median of %d runs (offscreen)\n", runs);
    std::printf("  bare window : %8.2f ms   peak memory %8.0f KiB\n", median(bareMs), median(bareKib));
    std::printf("  main window : %8.2f ms   peak memory %8.0f KiB\n", median(mainMs), median(mainKib));
    std::printf("  ratio       : %8.2f x (time)        %8.2f x (memory)\n", median(mainMs) / median(bareMs),
                median(mainKib) / median(bareKib));
    return 0;
}
