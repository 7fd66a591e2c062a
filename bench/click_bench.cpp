// Time of one click on each generate button of the real main window (offscreen), from the click
// to the handler's return: the composer and the output box taking the text. What follows the
// click (the repaint) runs between clicks and is not timed. Message boxes are recorded, not shown.
//
//   click_bench [--clicks N] [--small-only | --big-only] [--keep-limit] [--only KEY]
//
// The first run clicks each button N times (default 10,000) at ordinary inputs and prints the
// median and the 99th percentile. The second types 1 MiB of text into every single-line box of
// the button's page and times 5 single clicks, twice: once as the boxes take it (a QLineEdit
// keeps at most maxLength characters, 32767 unless the form's text is longer), once with
// maxLength raised so that each box holds all of it (--keep-limit leaves that one out).
// KEY picks one handler: arclist2, arclist3, channel, list, fields, slideshow.

#include "app/MainWindow.h"
#include "app/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Handler {
    const char *key;
    const char *title;
    int page;         // tab index of the button's page
    QString button;   // object name of the generate button
    QString output;   // object name of the output box
    std::function<void(MainWindow &)> prepare = {};
};

template <typename T>
T *control(const QObject &root, const QString &name)
{
    auto *found = root.findChild<T *>(name);
    if (!found)
        qFatal("No control %s", qUtf8Printable(name));
    return found;
}

std::vector<Handler> handlers()
{
    return {
        {"arclist2", "arclist, style 2 (form as it opens)", 0, u"生成_标签"_s, u"编辑框_标签输出1"_s},
        {"arclist3", "arclist, style 3", 0, u"生成_标签"_s, u"编辑框_标签输出1"_s,
         [](MainWindow &window) { control<QRadioButton>(window, u"单选框_3"_s)->setChecked(true); }},
        {"channel", "channel navigation", 0, u"按钮_生成导航"_s, u"编辑框_标签输出1"_s},
        {"list", "list", 1, u"按钮4"_s, u"编辑框_列表页面"_s},
        {"fields", "custom fields (channel id 1)", 4, u"按钮_自定义生成"_s, u"编辑框_自定义字段"_s,
         [](MainWindow &window) { control<QLineEdit>(window, u"编辑框_频道类型ID"_s)->setText(u"1"_s); }},
        {"slideshow", "slideshow", 3, u"按钮_flash"_s, u"编辑框_生成flash"_s},
    };
}

// A window as the program shows it, on the handler's page with the handler's inputs.
std::unique_ptr<MainWindow> openWindow(const Handler &handler)
{
    auto window = std::make_unique<MainWindow>();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    control<QTabWidget>(*window, u"选择夹1"_s)->setCurrentIndex(handler.page);
    if (handler.prepare)
        handler.prepare(*window);
    QCoreApplication::processEvents();
    return window;
}

// Clicks once; returns the nanoseconds the click took. The repaint it asked for follows, untimed.
qint64 timedClick(QPushButton &button)
{
    QElapsedTimer timer;
    timer.start();
    button.click();
    const qint64 ns = timer.nsecsElapsed();
    QCoreApplication::processEvents();
    return ns;
}

double percentile(std::vector<qint64> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::max(1.0, std::ceil(fraction * double(values.size()))));
    return double(values[std::min(rank, values.size()) - 1]);
}

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? double(values[middle]) : (double(values[middle - 1]) + double(values[middle])) / 2;
}

void smallRun(const std::vector<Handler> &selected, int clicks, MessageRecorder &recorder)
{
    std::printf("one click, %d clicks per handler (offscreen, window shown, page in front)\n", clicks);
    std::printf("  %-38s %10s %10s %10s %9s %8s\n", "handler", "median us", "p99 us", "first us", "output", "messages");
    for (const Handler &handler : selected) {
        const std::unique_ptr<MainWindow> window = openWindow(handler);
        auto *button = control<QPushButton>(*window, handler.button);
        recorder.messages.clear();
        std::vector<qint64> ns;
        ns.reserve(std::size_t(clicks));
        for (int click = 0; click < clicks; ++click)
            ns.push_back(timedClick(*button));
        const auto outputChars = control<QPlainTextEdit>(*window, handler.output)->document()->characterCount();
        std::printf("  %-38s %10.1f %10.1f %10.1f %9lld %8lld%s\n", handler.title, median(ns) / 1e3,
                    percentile(ns, 0.99) / 1e3, double(ns.front()) / 1e3, static_cast<long long>(outputChars),
                    static_cast<long long>(recorder.messages.size()),
                    median(ns) / 1e3 <= 100 ? "" : "   over the 100 us target");
        std::fflush(stdout);
    }
}

void bigRun(const std::vector<Handler> &selected, bool raiseLimit, MessageRecorder &recorder)
{
    constexpr qsizetype kBig = 1 << 20;
    QString big;
    big.reserve(kBig);
    while (big.size() < kBig)
        big += u"新闻a1"_s;
    big.truncate(kBig);

    std::printf("1 MiB typed into every single-line box of the page, median of 5 clicks (%s)\n",
                raiseLimit ? "maxLength raised: each box holds 1,048,576 chars" : "as the boxes take it");
    std::printf("  %-38s %6s %9s %10s %10s %9s %8s\n", "handler", "boxes", "box chars", "median ms", "max ms",
                "output", "messages");
    for (const Handler &handler : selected) {
        const std::unique_ptr<MainWindow> window = openWindow(handler);
        QWidget *page = control<QTabWidget>(*window, u"选择夹1"_s)->widget(handler.page);
        const QList<QLineEdit *> boxes = page->findChildren<QLineEdit *>();
        qsizetype held = kBig;
        for (QLineEdit *box : boxes) {
            if (raiseLimit)
                box->setMaxLength(int(kBig));
            box->setText(big);
            held = std::min(held, box->text().size());
        }
        QCoreApplication::processEvents();
        auto *button = control<QPushButton>(*window, handler.button);
        recorder.messages.clear();
        std::vector<qint64> ns;
        for (int click = 0; click < 5; ++click)
            ns.push_back(timedClick(*button));
        const auto outputChars = control<QPlainTextEdit>(*window, handler.output)->document()->characterCount();
        const double ms = median(ns) / 1e6;
        std::printf("  %-38s %6lld %9lld %10.2f %10.2f %9lld %8lld%s\n", handler.title,
                    static_cast<long long>(boxes.size()), static_cast<long long>(held), ms,
                    double(*std::max_element(ns.begin(), ns.end())) / 1e6, static_cast<long long>(outputChars),
                    static_cast<long long>(recorder.messages.size()), ms <= 50 ? "" : "   over the 50 ms target");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int clicks = 10000;
    bool small = true;
    bool big = true;
    bool raised = true;
    const char *only = nullptr;
    for (int arg = 1; arg < argc; ++arg) {
        if (std::strcmp(argv[arg], "--clicks") == 0 && arg + 1 < argc)
            clicks = std::max(1, std::atoi(argv[++arg]));
        else if (std::strcmp(argv[arg], "--small-only") == 0)
            big = false;
        else if (std::strcmp(argv[arg], "--big-only") == 0)
            small = false;
        else if (std::strcmp(argv[arg], "--keep-limit") == 0)
            raised = false;
        else if (std::strcmp(argv[arg], "--only") == 0 && arg + 1 < argc)
            only = argv[++arg];
        else {
            std::fprintf(stderr, "usage: click_bench [--clicks N] [--small-only | --big-only] [--keep-limit] [--only KEY]\n");
            return 2;
        }
    }

    QApplication app(argc, argv);
    MessageRecorder recorder; // a message returns at once, as if OK had been pressed

    std::vector<Handler> selected;
    for (Handler &handler : handlers()) {
        if (!only || std::strcmp(only, handler.key) == 0)
            selected.push_back(std::move(handler));
    }
    if (selected.empty()) {
        std::fprintf(stderr, "click_bench: no handler %s\n", only);
        return 2;
    }
    if (small)
        smallRun(selected, clicks, recorder);
    if (big) {
        bigRun(selected, false, recorder);
        if (raised)
            bigRun(selected, true, recorder);
    }
    return 0;
}
