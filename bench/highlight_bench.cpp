// The colouring of the output boxes on a large text: about 1 MB of the program's own outputs
// (arclist blocks of every style, list and channel blocks, the SQL and content snippets, the
// slideshow scripts), repeated, set into an output box with the template highlighter attached
// and into one without. Prints the median time of each, their ratio, the checker's share and
// the cost of typing one character into the middle of the coloured text.
//
//   highlight_bench [--size MB] [--runs N]

#include "app/EditBoxes.h"
#include "app/FormWidgets.h"
#include "app/TemplateHighlighter.h"
#include "core/ArclistComposer.h"
#include "core/ChannelComposer.h"
#include "core/Html5SlideshowComposer.h"
#include "core/ListComposer.h"
#include "core/SlideshowComposer.h"
#include "core/SnippetCatalogue.h"
#include "core/TemplateChecker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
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
        request.style = style;
        request.summaryLength = QStringLiteral("60");
        request.dateStyleIndex = style;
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double megabytes = 1.0;
    int runs = 7;
    for (int arg = 1; arg + 1 < argc; arg += 2) {
        if (std::strcmp(argv[arg], "--size") == 0)
            megabytes = std::max(0.01, std::atof(argv[arg + 1]));
        else if (std::strcmp(argv[arg], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[arg + 1]));
    }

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
    auto *highlighter = new TemplateHighlighter(coloured);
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
    return formatted ? 0 : 1;
}
