// One click on every generate button and every snippet pick of the real main window (offscreen,
// in this process), into an emptied output box, timed from the click until the event loop is idle
// again: the handler, the output box taking the text, its colouring (which may go on in zero-timer
// parts), the findings line, the layout and the repaint. "Idle" is a turn of the event loop that
// has nothing to do: no posted event, no timer due, no event delivered at all. Message boxes are
// recorded, not shown.
//
// The floor of each click is the same text, as the click left it in the output box, set into a
// plain box of the same kind, size, font, wrapping and scroll bars in a window of its own (a
// QPlainTextEdit, or a QLineEdit where the output box has one line; no colouring, no findings),
// timed to idle the same way. Clicks and floor samples alternate; medians. The instruction table
// adds a second floor for a multi-line box: the same text in the same colours, the output box's
// formats read back after the click and laid on each line as the text arrives (where a
// highlighter lays its own), so that what is left above it is the program's work (reading the
// text for its colours and findings, the status line) rather than the drawing of coloured text.
//
//   click_bench [--reps N] [--only TEXT] [--times-only | --callgrind-only] [--big] [--big-only]
//               [--keep-limit] [--keep DIR]
//
// One run prints the timed table, then the same clicks' instruction counts under callgrind.
//
//   --reps N      samples of each click and of its floor (default 25)
//   --only TEXT   only the clicks whose name contains TEXT
//   --big         also types 1 MiB of text into every single-line box of each generate button's
//                 page and times 5 clicks to idle, as the boxes take it (a QLineEdit keeps at
//                 most maxLength characters) and, unless --keep-limit, with maxLength raised so
//                 that each box holds all of it
//   --big-only    only that
//   --times-only  leaves the instruction counts out
//   --callgrind-only  only the instruction counts: of each click to idle and of its floor, the
//                 bench running itself again under callgrind and counting the second click of each
//                 (the first warms up) from a callgrind dump of its own; load does not move these
//   --keep DIR    keeps those dumps in DIR (callgrind.out.N: click, floor, click, floor … in table
//                 order) for callgrind_annotate

#include "app/MainWindow.h"
#include "app/Messages.h"
#include "app/pages/Page.h"
#include "core/SnippetCatalogue.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CLICK_BENCH_CALLGRIND 1
#endif

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

template <typename T>
T *control(const QObject &root, const QString &name)
{
    auto *found = root.findChild<T *>(name);
    if (!found)
        qFatal("No control %s", qUtf8Printable(name));
    return found;
}

// Counts every event delivered in this thread: posted, sent, timers, socket notifications.
class EventCounter : public QObject {
public:
    std::size_t count = 0;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++count;
        return false;
    }
};

EventCounter *eventCounter = nullptr;

// Runs the action, then turns the event loop without waiting until one whole turn delivers no
// event and dispatches nothing: posted events (update requests, queued calls), due timers (zero
// timers included, such as the colouring's parts) and what they cause. Returns the nanoseconds
// from the start of the action to the start of that empty turn.
qint64 timeToIdle(const std::function<void()> &action)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer timer;
    timer.start();
    action();
    for (;;) {
        const qint64 ns = timer.nsecsElapsed();
        const std::size_t before = eventCounter->count;
        QCoreApplication::sendPostedEvents();
        const bool dispatched = dispatcher->processEvents(QEventLoop::AllEvents);
        if (!dispatched && eventCounter->count == before)
            return ns;
    }
}

void settle()
{
    timeToIdle([] {});
}

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? double(values[middle]) : (double(values[middle - 1]) + double(values[middle])) / 2;
}

QString boxText(const QWidget &box)
{
    if (const auto *multiLine = qobject_cast<const QPlainTextEdit *>(&box))
        return multiLine->toPlainText();
    return qobject_cast<const QLineEdit *>(&box)->text();
}

// Empties an output box the way a user would, so that each click writes its text into an empty
// box, as its floor does; otherwise a box given the text it already shows may have nothing to
// redraw.
void clearBox(QWidget &box)
{
    if (auto *multiLine = qobject_cast<QPlainTextEdit *>(&box))
        multiLine->clear();
    else
        qobject_cast<QLineEdit *>(&box)->clear();
}

// The colours of a multi-line box's lines, as its highlighter left them; none for a single line.
using LineColours = QList<QList<QTextLayout::FormatRange>>;

LineColours coloursOf(const QWidget &box)
{
    LineColours colours;
    if (const auto *multiLine = qobject_cast<const QPlainTextEdit *>(&box)) {
        for (QTextBlock block = multiLine->document()->begin(); block.isValid(); block = block.next())
            colours.append(block.layout()->formats());
    }
    return colours;
}

// The floors: a plain multi-line box and a plain single-line box, each in a window of its own,
// with no colouring and no findings. The one of the output box's kind takes the text, plain or
// in given colours.
class Floor {
public:
    Floor()
    {
        // Given colours go on each line while the document reports the new text, before it is
        // laid out: where a highlighter sets its formats, so that the text is laid out once.
        QObject::connect(m_multiLine.document(), &QTextDocument::contentsChange, [this] { colourLines(); });
        m_multiLine.setWindowTitle(u"floor"_s);
        m_singleLine.setWindowTitle(u"floor"_s);
        m_multiLine.show();
        m_singleLine.show();
        settle();
    }
    // Gives the box of the output's kind the output's size, font, wrapping and scroll bars: what
    // the box shows is not the program's work, only what it does to get there.
    void fit(const QWidget &output)
    {
        m_single = qobject_cast<const QLineEdit *>(&output) != nullptr;
        QWidget &box = m_single ? static_cast<QWidget &>(m_singleLine) : static_cast<QWidget &>(m_multiLine);
        box.resize(output.size());
        box.setFont(output.font());
        if (const auto *multiLine = qobject_cast<const QPlainTextEdit *>(&output)) {
            m_multiLine.setLineWrapMode(multiLine->lineWrapMode());
            m_multiLine.setWordWrapMode(multiLine->wordWrapMode());
            m_multiLine.setVerticalScrollBarPolicy(multiLine->verticalScrollBarPolicy());
            m_multiLine.setHorizontalScrollBarPolicy(multiLine->horizontalScrollBarPolicy());
        }
        settle();
    }
    // Set on the document, as the program sets its boxes: the box's own setPlainText lays the
    // text out twice, which would raise the floor.
    void set(const QString &text, const LineColours &colours = {})
    {
        m_colours = colours;
        if (m_single)
            m_singleLine.setText(text);
        else
            m_multiLine.document()->setPlainText(text);
        m_colours.clear();
    }
    void clear()
    {
        m_singleLine.clear();
        m_multiLine.document()->clear();
    }
    const char *kind() const { return m_single ? "line" : "plain"; }

private:
    void colourLines()
    {
        if (m_colours.isEmpty())
            return;
        QTextDocument *document = m_multiLine.document();
        qsizetype line = 0;
        for (QTextBlock block = document->begin(); block.isValid() && line < m_colours.size();
             block = block.next(), ++line) {
            block.layout()->setFormats(m_colours[line]);
            document->markContentsDirty(block.position(), block.length());
        }
    }

    LineColours m_colours;
    QPlainTextEdit m_multiLine;
    QLineEdit m_singleLine;
    bool m_single = false;
};

struct Click {
    QString name;    // printed
    int page;        // tab index of the control's page
    QString control; // object name of the button or radio button
    QString output;  // object name of the output box
    std::function<void(MainWindow &)> prepare = {};
    bool generate = false;
};

int pageIndex(const QTabWidget &tabs, const QString &caption)
{
    for (int index = 0; index < tabs.count(); ++index) {
        if (QString(tabs.tabText(index)).remove(u'&') == caption)
            return index;
    }
    qFatal("No page %s", qUtf8Printable(caption));
}

// The box a pick writes into: its group's own box, or its page's output box.
QString pickOutput(MainWindow &window, int page, const QRadioButton &radio)
{
    const QString group = radio.parentWidget()->objectName();
    if (group == u"headerFooterGroup")
        return u"headerFooterOutput"_s;
    if (group == u"softwareListGroup")
        return u"softwareListOutput"_s;
    if (group == u"productListGroup")
        return u"productListOutput"_s;
    return window.page(page).output()->objectName();
}

struct RecordedMessages {
    QList<Message> messages;
};

std::vector<Click> clicks(MainWindow &window, const QTabWidget &tabs)
{
    std::vector<Click> result = {
        {u"generate: arclist, style 2 (as it opens)"_s, 0, u"generateArclistButton"_s, u"arclistOutput"_s, {}, true},
        {u"generate: arclist, style 3"_s, 0, u"generateArclistButton"_s, u"arclistOutput"_s,
         [](MainWindow &shown) { control<QRadioButton>(shown, u"arclistStyle3Radio"_s)->setChecked(true); }, true},
        {u"generate: channel navigation"_s, 0, u"generateChannelButton"_s, u"arclistOutput"_s, {}, true},
        {u"generate: list"_s, 1, u"generateListButton"_s, u"listOutput"_s, {}, true},
        {u"generate: custom fields (channel 1)"_s, 4, u"generateAddfieldsButton"_s, u"addfieldsOutput"_s,
         [](MainWindow &shown) { control<QLineEdit>(shown, u"addfieldsChannelTypeEdit"_s)->setText(u"1"_s); }, true},
        {u"generate: slideshow, Flash"_s, 3, u"generateFlashButton"_s, u"slideshowOutput"_s, {}, true},
        {u"generate: slideshow, HTML5"_s, 3, u"generateHtml5Button"_s, u"slideshowOutput"_s, {}, true},
    };
    QHash<QString, int> seen;
    for (const SnippetPick &pick : SnippetCatalogue::instance().picks()) {
        if (!pick.isPick)
            continue; // a builder's piece, not a radio button
        // An entry picked by more than one radio button is named once for each.
        const int earlier = seen[pick.entryId]++;
        const QString name = u"pick: "_s + pick.entryId + (earlier ? u" ("_s + QString::number(earlier + 1) + u")"_s : QString());
        const int page = pageIndex(tabs, pick.page);
        for (const QRadioButton *radio : window.page(page).findChildren<QRadioButton *>()) {
            if (PickEntry(*radio) == pick.entryId && radio->text() == pick.caption)
                result.push_back({name, page, radio->objectName(), pickOutput(window, page, *radio)});
        }
    }
    return result;
}

// Brings the click's page to the front (which builds it), sets its inputs and waits for idle.
QAbstractButton *prepare(MainWindow &window, QTabWidget &tabs, const Click &click)
{
    tabs.setCurrentIndex(click.page);
    settle();
    if (click.prepare)
        click.prepare(window);
    settle();
    return control<QAbstractButton>(*tabs.widget(click.page), click.control);
}

struct Totals {
    double click = 0;
    double floor = 0;
};

void clickRun(MainWindow &window, QTabWidget &tabs, const std::vector<Click> &selected, int reps,
              RecordedMessages &recorder)
{
    Floor floor;

    std::printf("one click to idle, median of %d (offscreen, window shown, page in front), beside its floor: the\n"
                "same text set into a plain box of the output box's kind and size (plain: QPlainTextEdit, line:\n"
                "QLineEdit), to idle\n",
                reps);
    std::printf("  %-44s %10s %10s %10s %5s %8s %9s %5s\n", "click", "idle us", "returns us", "floor us", "box",
                "ratio", "output", "msgs");
    Totals generate, picks;
    for (const Click &click : selected) {
        QAbstractButton *button = prepare(window, tabs, click);
        auto *output = control<QWidget>(*tabs.widget(click.page), click.output);
        floor.fit(*output);
        recorder.messages.clear();
        std::vector<qint64> idle, returned, floorNs;
        for (int rep = 0; rep < reps; ++rep) {
            clearBox(*output);
            settle();
            qint64 handlerNs = 0;
            idle.push_back(timeToIdle([&] {
                QElapsedTimer timer;
                timer.start();
                button->click();
                handlerNs = timer.nsecsElapsed();
            }));
            returned.push_back(handlerNs);
            const QString text = boxText(*output);
            floor.clear();
            settle();
            floorNs.push_back(timeToIdle([&] { floor.set(text); }));
        }
        const double idleUs = median(idle) / 1e3, floorUs = median(floorNs) / 1e3;
        Totals &totals = click.generate ? generate : picks;
        totals.click += idleUs;
        totals.floor += floorUs;
        std::printf("  %-44s %10.1f %10.1f %10.1f %5s %7.2fx %9lld %5lld\n", qUtf8Printable(click.name), idleUs,
                    median(returned) / 1e3, floorUs, floor.kind(), idleUs / floorUs,
                    static_cast<long long>(boxText(*output).size()), static_cast<long long>(recorder.messages.size()));
        std::fflush(stdout);
    }
    for (const auto &[name, totals] : {std::pair{"all generate buttons", generate}, std::pair{"all snippet picks", picks}}) {
        if (totals.floor > 0)
            std::printf("  %-44s %10.1f %10s %10.1f %5s %7.2fx   (sums of the medians)\n", name, totals.click, "",
                        totals.floor, "", totals.click / totals.floor);
    }
}

#ifdef CLICK_BENCH_CALLGRIND
// Under callgrind: counts the instructions of the action and the event loop turns to idle, in every
// thread (Qt's raster engine hands large fills to its thread pool and waits for them), written out
// by a dump of its own and read back from it.
class InstructionCounter {
public:
    explicit InstructionCounter(std::string base)
        : m_base(std::move(base))
    {
    }
    unsigned long long count(const std::function<void()> &action)
    {
        CALLGRIND_ZERO_STATS;
        timeToIdle(action);
        CALLGRIND_DUMP_STATS;
        const std::string dump = m_base + '.' + std::to_string(++m_dumps);
        std::ifstream in(dump);
        std::string line;
        std::optional<unsigned long long> total;
        while (std::getline(in, line)) {
            if (line.starts_with("summary:") || line.starts_with("totals:"))
                total = std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
        if (!total)
            qFatal("No total in %s", dump.c_str());
        return *total;
    }

private:
    std::string m_base;
    int m_dumps = 0;
};

void callgrindRun(MainWindow &window, QTabWidget &tabs, const std::vector<Click> &selected, const std::string &base,
                  RecordedMessages &recorder)
{
    InstructionCounter counter(base);
    Floor floor;
    std::printf("instructions of one click to idle, all threads (callgrind, offscreen; the second click of each,\n"
                "the first warms up), beside the same floor, and beside the same text in the output's colours\n");
    std::printf("  %-44s %12s %12s %5s %8s %12s %8s %9s %5s\n", "click", "click Ir", "floor Ir", "box", "ratio",
                "colour Ir", "ratio", "output", "msgs");
    // Sums of the click, the plain floor, and the floor in colours (the plain one for a line).
    double generate[3] = {0, 0, 0}, picks[3] = {0, 0, 0};
    for (const Click &click : selected) {
        QAbstractButton *button = prepare(window, tabs, click);
        auto *output = control<QWidget>(*tabs.widget(click.page), click.output);
        floor.fit(*output);
        recorder.messages.clear();
        timeToIdle([&] { button->click(); });
        timeToIdle([&] { floor.set(boxText(*output)); });
        clearBox(*output);
        settle();
        const unsigned long long clickIr = counter.count([&] { button->click(); });
        const QString text = boxText(*output);
        floor.clear();
        settle();
        const unsigned long long floorIr = counter.count([&] { floor.set(text); });
        const LineColours colours = coloursOf(*output);
        unsigned long long colourIr = floorIr;
        if (!colours.isEmpty()) {
            floor.clear();
            settle();
            colourIr = counter.count([&] { floor.set(text, colours); });
        }
        double *sums = click.generate ? generate : picks;
        sums[0] += double(clickIr);
        sums[1] += double(floorIr);
        sums[2] += double(colourIr);
        std::printf("  %-44s %12llu %12llu %5s %7.2fx %12llu %7.2fx %9lld %5lld\n", qUtf8Printable(click.name),
                    clickIr, floorIr, floor.kind(), double(clickIr) / double(floorIr), colourIr,
                    double(clickIr) / double(colourIr), static_cast<long long>(text.size()),
                    static_cast<long long>(recorder.messages.size()));
        std::fflush(stdout);
    }
    for (const auto &[name, sums] : {std::pair{"all generate buttons", generate}, std::pair{"all snippet picks", picks}}) {
        if (sums[1] > 0)
            std::printf("  %-44s %12.0f %12.0f %5s %7.2fx %12.0f %7.2fx\n", name, sums[0], sums[1], "", sums[0] / sums[1],
                        sums[2], sums[0] / sums[2]);
    }
}

std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs this program again under callgrind.
int startUnderCallgrind(const QString &only, const std::string &keep)
{
    char temporary[] = "/tmp/click_bench.XXXXXX";
    if (keep.empty() && !mkdtemp(temporary)) {
        std::perror("click_bench: mkdtemp");
        return 1;
    }
    const std::string dir = keep.empty() ? std::string(temporary) : keep;
    std::filesystem::create_directories(dir);
    const std::string base = dir + "/callgrind.out";
    std::vector<std::string> args = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + base, std::filesystem::read_symlink("/proc/self/exe"),
                                     "--callgrind-child", base};
    if (!only.isEmpty()) {
        args.push_back("--only");
        args.push_back(only.toStdString());
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> pointers;
        for (std::string &arg : args)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        // valgrind's own messages go to a file beside the dumps; the table comes on standard output.
        const std::string log = dir + "/valgrind.log";
        if (!std::freopen(log.c_str(), "w", stderr))
            _exit(127);
        execvp("valgrind", pointers.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const bool done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        std::fputs("click_bench: cannot run valgrind, so no instruction counts\n", stderr);
    else if (!done)
        std::fprintf(stderr, "click_bench: the run under callgrind failed; its messages:\n%s",
                     readText(dir + "/valgrind.log").c_str());
    if (keep.empty())
        std::filesystem::remove_all(dir);
    return done ? 0 : 1;
}
#endif

void bigRun(MainWindow &window, QTabWidget &tabs, const std::vector<Click> &selected, bool raiseLimit,
            RecordedMessages &recorder)
{
    constexpr qsizetype kBig = 1 << 20;
    QString big;
    big.reserve(kBig);
    while (big.size() < kBig)
        big += u"新闻a1"_s;
    big.truncate(kBig);

    std::printf("1 MiB typed into every single-line box of the page, median of 5 clicks to idle (%s)\n",
                raiseLimit ? "maxLength raised: each box holds 1,048,576 chars" : "as the boxes take it");
    std::printf("  %-44s %6s %9s %10s %10s %9s %5s\n", "click", "boxes", "box chars", "median ms", "max ms", "output",
                "msgs");
    for (const Click &click : selected) {
        if (!click.generate)
            continue;
        QAbstractButton *button = prepare(window, tabs, click);
        QWidget *page = tabs.widget(click.page);
        const QList<QLineEdit *> boxes = page->findChildren<QLineEdit *>();
        // What each box held, put back afterwards so that the next click starts as the form opens.
        QStringList before;
        qsizetype held = kBig;
        for (QLineEdit *box : boxes) {
            before.append(box->text());
            if (raiseLimit)
                box->setMaxLength(int(kBig));
            box->setText(big);
            held = std::min(held, box->text().size());
        }
        settle();
        recorder.messages.clear();
        std::vector<qint64> ns;
        for (int rep = 0; rep < 5; ++rep)
            ns.push_back(timeToIdle([&] { button->click(); }));
        const auto outputChars = boxText(*control<QWidget>(*page, click.output)).size();
        std::printf("  %-44s %6lld %9lld %10.2f %10.2f %9lld %5lld\n", qUtf8Printable(click.name),
                    static_cast<long long>(boxes.size()), static_cast<long long>(held), median(ns) / 1e6,
                    double(*std::max_element(ns.begin(), ns.end())) / 1e6, static_cast<long long>(outputChars),
                    static_cast<long long>(recorder.messages.size()));
        std::fflush(stdout);
        for (qsizetype index = 0; index < boxes.size(); ++index)
            boxes[index]->setText(before[index]);
        settle();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int reps = 25;
    bool small = true;
    bool big = false;
    bool raised = true;
    QString only;
    bool times = true;     // the timed table
    bool callgrind = true; // then the instruction table, where valgrind is at hand
    std::string callgrindBase; // set in the copy that runs under callgrind
    std::string keep;          // where the callgrind dumps stay, if anywhere
    for (int arg = 1; arg < argc; ++arg) {
        if (std::strcmp(argv[arg], "--reps") == 0 && arg + 1 < argc)
            reps = std::max(1, std::atoi(argv[++arg]));
        else if (std::strcmp(argv[arg], "--big") == 0)
            big = true;
        else if (std::strcmp(argv[arg], "--big-only") == 0)
            big = true, small = false, callgrind = false;
        else if (std::strcmp(argv[arg], "--keep-limit") == 0)
            raised = false;
        else if (std::strcmp(argv[arg], "--only") == 0 && arg + 1 < argc)
            only = QString::fromLocal8Bit(argv[++arg]);
        else if (std::strcmp(argv[arg], "--callgrind-only") == 0)
            times = false;
        else if (std::strcmp(argv[arg], "--times-only") == 0)
            callgrind = false;
        else if (std::strcmp(argv[arg], "--keep") == 0 && arg + 1 < argc)
            keep = argv[++arg];
        else if (std::strcmp(argv[arg], "--callgrind-child") == 0 && arg + 1 < argc)
            callgrindBase = argv[++arg];
        else {
            std::fprintf(stderr,
                         "usage: click_bench [--reps N] [--only TEXT] [--times-only | --callgrind-only] [--big] [--big-only]\n"
                         "                   [--keep-limit] [--keep DIR]\n");
            return 2;
        }
    }

#ifdef CLICK_BENCH_CALLGRIND
    if (!times)
        return startUnderCallgrind(only, keep);
#else
    if (!times) {
        std::fputs("click_bench: built without valgrind/callgrind.h, so without instruction counts\n", stderr);
        return 2;
    }
#endif

    QApplication app(argc, argv);
    EventCounter counter;
    eventCounter = &counter;
    app.installEventFilter(&counter);
    MainWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // A message returns at once, as if OK had been pressed.
    RecordedMessages recorder;
    window.messages().setShowsBoxes(false);
    QObject::connect(&window.messages(), &MessagePresenter::presented,
                     [&recorder](const Message &message) { recorder.messages.append(message); });
    window.show();
    settle();
    auto *tabs = control<QTabWidget>(window, u"pageTabs"_s);

    std::vector<Click> selected;
    for (Click &click : clicks(window, *tabs)) {
        if (only.isEmpty() || click.name.contains(only))
            selected.push_back(std::move(click));
    }
    if (selected.empty()) {
        std::fprintf(stderr, "click_bench: no click named like %s\n", qUtf8Printable(only));
        return 2;
    }
#ifdef CLICK_BENCH_CALLGRIND
    if (!callgrindBase.empty()) {
        callgrindRun(window, *tabs, selected, callgrindBase, recorder);
        return 0;
    }
#endif
    if (small)
        clickRun(window, *tabs, selected, reps, recorder);
    if (big) {
        bigRun(window, *tabs, selected, false, recorder);
        if (raised)
            bigRun(window, *tabs, selected, true, recorder);
    }
#ifdef CLICK_BENCH_CALLGRIND
    if (callgrind) {
        std::printf("\n");
        return startUnderCallgrind(only, keep);
    }
#else
    if (callgrind)
        std::printf("instruction counts left out: built without valgrind/callgrind.h\n");
#endif
    return 0;
}
