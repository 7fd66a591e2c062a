// The colouring of the output boxes on a large text: about 1 MB of the program's own outputs
// (arclist blocks of every style, list and channel blocks, the SQL and content snippets, the
// slideshow scripts), repeated, set into an output box with the template highlighter attached
// and into one without. Prints the median time of each, their ratio, the checker's share and
// the cost of typing one character into the middle of the coloured text.
//
// Then the same for a template of one long line: a keystroke in the middle of it, from the key
// to the event loop being idle again (the line checked, coloured, underlined, laid out and
// painted), for one line of nested tags ({dede:x {dede:x … }}}, a finding at every tag) and for
// the outputs minified onto one line. Beside each figure, the one the highlighter took before it
// planned a line's underlines in one walk (the same machine, measured once).
//
//   highlight_bench [--size MB] [--runs N] [--line-size MB] [--line-runs N]

#include "app/EditBoxes.h"
#include "app/FormWidgets.h"
#include "app/TemplateHighlighter.h"
#include "core/ArclistComposer.h"
#include "core/BuilderDescriptions.h"
#include "core/ChannelComposer.h"
#include "core/Html5SlideshowComposer.h"
#include "core/ListComposer.h"
#include "core/SlideshowComposer.h"
#include "core/SnippetCatalogue.h"
#include "core/TemplateChecker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// One round of the outputs, CR LF line breaks as the program writes them.
QString outputsOnce()
{
    QString text;
    for (int style = 1; style <= 5; ++style) {
        ArclistRequest request;
        request.style = ItemValue(ArclistStyleItems(), style, ArclistStyle::None);
        request.summaryLength = QStringLiteral("60");
        request.dateStyle = ItemValue(ArclistDateStyleItems(), style, ArclistDateStyle::None);
        text += ComposeArclist(request).text + QStringLiteral("\r\n");
    }
    text += ComposeList({}) + QStringLiteral("\r\n");
    if (const ChannelResult channel = ComposeChannel({}); channel.text)
        text += *channel.text + QStringLiteral("\r\n");
    text += ComposeSlideshow({}) + QStringLiteral("\r\n");
    text += ComposeHtml5Slideshow({}, 1) + QStringLiteral("\r\n");
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    for (const QString &id : catalogue.ids()) {
        if (id.startsWith(QStringLiteral("sql/")) || id.startsWith(QStringLiteral("content/"))
            || id.startsWith(QStringLiteral("list/")))
            text += catalogue.text(id) + QStringLiteral("\r\n");
    }
    return text;
}

double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double elapsedMs(const std::function<void()> &measured)
{
    QElapsedTimer timer;
    timer.start();
    measured();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The outputs on one line, as a minifier leaves a template: each line break and the indent
// after it one space.
QString minifiedLine(const QString &once, qsizetype bytes)
{
    QString line;
    for (const QStringView part : QStringView(once).tokenize(u'\n', Qt::SkipEmptyParts)) {
        const QStringView trimmed = part.trimmed();
        if (!trimmed.isEmpty()) {
            line += trimmed;
            line += u' ';
        }
    }
    QString text;
    while (text.toUtf8().size() < bytes)
        text += line;
    return text;
}

// One line of nested tags, each opened inside the header of the one before and all closed at
// the end: every tag is a finding whose header runs to the far end of the line.
QString nestedLine(qsizetype bytes)
{
    const QString open = QStringLiteral("{dede:x ");
    const qsizetype tags = bytes / (open.size() + 1);
    QString text;
    text.reserve(tags * (open.size() + 1));
    for (qsizetype tag = 0; tag < tags; ++tag)
        text += open;
    text += QString(tags, u'}');
    return text;
}

// Runs the event loop until it is idle: no colouring left to do (if the box has a highlighter),
// nothing posted (layouts, repaints) waiting.
void settle(const TemplateHighlighter *highlighter)
{
    do {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    } while (highlighter && highlighter->isColouring());
}

// One key typed into the box, from the key press to the event loop being idle again.
double keystrokeMs(FormTextEdit *box, const TemplateHighlighter *highlighter, Qt::Key key, const QString &text)
{
    return elapsedMs([&] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &release);
        settle(highlighter);
    });
}

struct LineFigures {
    double setMs = 0;
    double keyMs = 0;
    double idleCpu = 0; // share of a core used while the cursor blinks
    qsizetype findings = 0;
    double checkMs = 0; // the checker alone, on the whole text
};

// The share of a core the program uses while the box has the focus and its cursor blinks, nothing
// else happening, over a few seconds.
double idleCpuShare(FormTextEdit *box)
{
    box->window()->activateWindow();
    box->setFocus();
    QApplication::processEvents();
    const std::clock_t cpuStart = std::clock();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    return cpuMs / double(wall.elapsed());
}

// Sets the one-line text into the box, then types a character in the middle of the line and
// takes it back with Backspace, `runs` times each. The box may have no highlighter.
LineFigures oneLine(FormTextEdit *box, const TemplateHighlighter *highlighter, const QString &text, int runs)
{
    LineFigures figures;
    figures.setMs = elapsedMs([&] {
        SetPlainText(*box, text);
        settle(highlighter);
    });
    if (highlighter) {
        figures.findings = highlighter->findings().size();
        QList<double> checks;
        for (int run = 0; run < runs; ++run)
            checks.append(elapsedMs([&] { (void)CheckTemplate(text); }));
        figures.checkMs = median(checks);
    }
    QTextCursor cursor(box->document());
    cursor.setPosition(int(text.size() / 2));
    box->setTextCursor(cursor);
    settle(highlighter);
    QList<double> keys;
    for (int run = 0; run < runs; ++run) {
        keys.append(keystrokeMs(box, highlighter, Qt::Key_X, QStringLiteral("x")));
        keys.append(keystrokeMs(box, highlighter, Qt::Key_Backspace, QString()));
    }
    figures.keyMs = median(keys);
    figures.idleCpu = idleCpuShare(box);
    SetPlainText(*box, QString());
    settle(highlighter);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double megabytes = 1.0;
    int runs = 7;
    double lineMegabytes = 1.0;
    int lineRuns = -1; // as many as --runs
    for (int arg = 1; arg + 1 < argc; arg += 2) {
        if (std::strcmp(argv[arg], "--size") == 0)
            megabytes = std::max(0.01, std::atof(argv[arg + 1]));
        else if (std::strcmp(argv[arg], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[arg + 1]));
        else if (std::strcmp(argv[arg], "--line-size") == 0)
            lineMegabytes = std::max(0.01, std::atof(argv[arg + 1]));
        else if (std::strcmp(argv[arg], "--line-runs") == 0)
            lineRuns = std::max(1, std::atoi(argv[arg + 1]));
    }
    if (lineRuns < 0)
        lineRuns = runs;

    const QString once = outputsOnce();
    const qsizetype onceBytes = once.toUtf8().size();
    QString text;
    qsizetype bytes = 0;
    for (; bytes < qsizetype(megabytes * 1024 * 1024); bytes += onceBytes)
        text += once;

    // Two boxes the size of the arclist output, side by side in a shown window.
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *coloured = new FormTextEdit(&window);
    auto *plain = new FormTextEdit(&window);
    // An output box comes with its highlighter: the coloured box's own is measured, and the plain
    // box goes without its own.
    auto *highlighter = coloured->findChild<TemplateHighlighter *>();
    delete plain->findChild<TemplateHighlighter *>();
    for (FormTextEdit *box : {coloured, plain}) {
        box->setTabChangesFocus(true);
        box->setFixedSize(584, 137);
        layout->addWidget(box);
    }
    window.show();
    QApplication::processEvents();

    const auto empty = [](FormTextEdit *box) {
        SetPlainText(*box, QString());
        QApplication::processEvents();
    };
    // The two boxes take turns, so that both see the same load on the machine.
    QList<double> without, with, allColoured, checker;
    int checksPerSet = 0;
    for (int run = 0; run < runs; ++run) {
        empty(plain);
        without.append(elapsedMs([&] { SetPlainText(*plain, text); }));
        // Setting the text: what the caller waits for, and then until the last line is coloured.
        empty(coloured);
        const int checksBefore = highlighter->checkCount();
        with.append(elapsedMs([&] { SetPlainText(*coloured, text); }));
        checksPerSet = highlighter->checkCount() - checksBefore;
        empty(coloured);
        allColoured.append(elapsedMs([&] {
            SetPlainText(*coloured, text);
            while (highlighter->isColouring())
                QApplication::processEvents();
        }));
        checker.append(elapsedMs([&] { (void)CheckTemplate(text); }));
    }
    const double withoutMs = median(without);
    const double withMs = median(with);
    const double allColouredMs = median(allColoured);
    const double checkerMs = median(checker);

    // The coloured text is there, to its last line.
    const bool formatted = !coloured->document()->firstBlock().layout()->formats().isEmpty()
        && !coloured->document()->lastBlock().previous().layout()->formats().isEmpty();

    // One character typed in the middle of the text, and taken back.
    QTextCursor cursor(coloured->document());
    cursor.setPosition(coloured->document()->characterCount() / 2);
    QList<double> typed;
    for (int run = 0; run < runs; ++run) {
        typed.append(elapsedMs([&] {
            cursor.insertText(QStringLiteral("x"));
            cursor.deletePreviousChar();
        }) / 2);
    }
    const double typeMs = median(typed);
    while (highlighter->isColouring())
        QApplication::processEvents();

    std::printf("%lld bytes (%.2f MB) in %d lines, %d runs each, median (%s)\n", static_cast<long long>(bytes),
                double(bytes) / (1024.0 * 1024.0), coloured->document()->blockCount(), runs,
                qUtf8Printable(QGuiApplication::platformName()));
    std::printf("  set into a box without highlighting : %8.2f ms\n", withoutMs);
    std::printf("  set into a box with highlighting    : %8.2f ms\n", withMs);
    std::printf("  ratio                               : %8.2f\n", withMs / withoutMs);
    std::printf("  set and every line coloured         : %8.2f ms (ratio %.2f)\n", allColouredMs,
                allColouredMs / withoutMs);
    std::printf("  of which the checker (whole text)   : %8.2f ms, %d time(s) per set, %lld finding(s)\n",
                checkerMs, checksPerSet, static_cast<long long>(highlighter->findings().size()));
    std::printf("  one character typed, coloured again : %8.2f ms\n", typeMs);
    std::printf("  first and last lines coloured: %s\n", formatted ? "yes" : "no");

    // A template of one long line.
    SetPlainText(*plain, QString());
    const qsizetype lineBytes = qsizetype(lineMegabytes * 1024 * 1024);
    struct OneLineCase {
        const char *name;
        QString text;
        double keyBeforeMs; // a keystroke with the highlighter before, in a line of 128 KB
    };
    // Measured on the same machine with the highlighter as it was before (at 1 MB, setting the
    // nested tags alone took it more than ten minutes). The idle share is at 1 MB.
    const OneLineCase cases[] = {
        {"nested tags", nestedLine(lineBytes), 42459},
        {"minified outputs", minifiedLine(once, lineBytes), 56},
    };
    std::printf("one line of %.2f MB, a key typed in the middle and taken back, %d runs each, median\n",
                double(lineBytes) / (1024.0 * 1024.0), lineRuns);
    const bool keyBeforeMeasured = lineBytes == 128 * 1024;
    const bool idleBeforeMeasured = lineBytes == 1024 * 1024;
    for (const OneLineCase &oneLineCase : cases) {
        const LineFigures figures = oneLine(coloured, highlighter, oneLineCase.text, lineRuns);
        const LineFigures plainFigures = oneLine(plain, nullptr, oneLineCase.text, lineRuns);
        std::printf("  %s, %lld finding(s)\n", oneLineCase.name, static_cast<long long>(figures.findings));
        std::printf("    set and coloured                    : %9.2f ms (without highlighting %.2f ms)\n",
                    figures.setMs, plainFigures.setMs);
        std::printf("    one keystroke                       : %9.2f ms", figures.keyMs);
        if (keyBeforeMeasured)
            std::printf(" (before: %.0f ms)", oneLineCase.keyBeforeMs);
        std::printf("\n      of which the checker (whole text) : %9.2f ms\n", figures.checkMs);
        std::printf("      in a box without highlighting     : %9.2f ms\n", plainFigures.keyMs);
        std::printf("    idle, the cursor blinking           : %8.0f%% of a core", figures.idleCpu * 100);
        if (idleBeforeMeasured)
            std::printf(" (before: 25%%)");
        std::printf("\n");
    }
    return formatted ? 0 : 1;
}
