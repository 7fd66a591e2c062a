// Time from process start to the first paint of the main window, beside a bare Qt window
// measured in the same run, and the peak memory of each. Each sample is a fresh process.
// A third window, bare but for one Chinese label, shows what drawing the first text costs
// (loading the font database and a CJK font), which the bare window never pays.
//
//   startup_bench [runs]          alternates the kinds of window, prints medians and the ratios
//   startup_bench --child KIND    one sample: KIND is "main", "bare" or "label"; prints "<ms> <peak KiB>"

#include "app/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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

enum class Kind { Main, Bare, Label };

int runChild(int argc, char **argv, Kind kind)
{
    QApplication app(argc, argv);
    FirstPaintWatcher watcher;
    std::unique_ptr<QWidget> bare;
    if (kind == Kind::Main) {
        // The watcher must be in place before the window is shown.
        app.installEventFilter(&watcher);
        auto *window = new MainWindow; // deleted when it is closed
        window->show();
        window->installTrayIcon();
    } else {
        bare = std::make_unique<QWidget>();
        bare->resize(627, 571);
        if (kind == Kind::Label)
            new QLabel(QStringLiteral("首页标签"), bare.get());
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
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        const Kind kind = std::strcmp(argv[2], "main") == 0 ? Kind::Main
            : std::strcmp(argv[2], "label") == 0            ? Kind::Label
                                                            : Kind::Bare;
        return runChild(argc, argv, kind);
    }

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    QList<double> bareMs, mainMs, labelMs, bareKib, mainKib, labelKib;
    for (int run = 0; run < runs; ++run) {
        const Sample bare = runOnce(self, "bare");
        const Sample main = runOnce(self, "main");
        const Sample label = runOnce(self, "label");
        bareMs << bare.ms;
        bareKib << bare.kib;
        mainMs << main.ms;
        mainKib << main.kib;
        labelMs << label.ms;
        labelKib << label.kib;
    }
    std::printf("start to first paint, median of %d runs (offscreen)\n", runs);
    std::printf("  bare window : %8.2f ms   peak memory %8.0f KiB\n", median(bareMs), median(bareKib));
    std::printf("  main window : %8.2f ms   peak memory %8.0f KiB\n", median(mainMs), median(mainKib));
    std::printf("  ratio       : %8.2f x (time)        %8.2f x (memory)\n", median(mainMs) / median(bareMs),
                median(mainKib) / median(bareKib));
    std::printf("  bare window with one Chinese label: %.2f ms (%.2f x bare), peak memory %.0f KiB;"
                " main window %.2f x that\n",
                median(labelMs), median(labelMs) / median(bareMs), median(labelKib),
                median(mainMs) / median(labelMs));
    return 0;
}
