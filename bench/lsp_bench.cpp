// The language server in this process, timed from the client's message to the server's answer:
//  * diagnostics: a didChange carrying the whole text of a ~100 KB template (the snippet
//    catalogue's picks and the builders' blocks, some tags broken), to its publishDiagnostics
//    leaving the server (the timer set to 0, the event loop run until it fires);
//  * completion: a completion request where a tag may start (the longest list: every snippet
//    and builder) to its answer.
// Each beside its floor: reading the same bytes without the server, that is QString::fromUtf8 of
// the template's bytes and a QJsonDocument parse of the same didChange message; the completion
// request parsed and the same answer written out as JSON. Runs interleave; medians and ratios.
//
//   lsp_bench [--size KB] [--runs N]      the template's size (100) and the runs (51)
//   valgrind --tool=callgrind --callgrind-out-file=BASE lsp_bench --callgrind BASE
//                                         instruction counts instead of times: each operation and
//                                         floor once more after a warm-up, each in a dump of its
//                                         own (BASE.1, BASE.2, ...), read back and removed

#include "lsp/LanguageServer.h"
#include "lsp/MessageFraming.h"
#include "core/AddfieldsComposer.h"
#include "core/ArclistComposer.h"
#include "core/BuilderDescriptions.h"
#include "core/ChannelComposer.h"
#include "core/ListComposer.h"
#include "core/SnippetCatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define LSP_BENCH_CALLGRIND
#endif

using namespace Qt::StringLiterals;

namespace {

const QString kUri = u"file:///bench/templets/default/index.htm"_s;

// About `bytes` of template: the catalogue's picks and the builders' blocks in turn, with a
// header left open now and then so that findings are reported too.
QString makeTemplate(qsizetype bytes)
{
    QStringList blocks;
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    for (const SnippetPick &pick : catalogue.picks()) {
        if (pick.isPick)
            blocks.append(u"<div class=\"pick\">"_s + catalogue.text(pick.entryId) + u"</div>\r\n"_s);
    }
    blocks.append(ComposeArclist(InitialRequest(ArclistInputs())).text);
    blocks.append(ComposeList(InitialRequest(ListInputs())));
    blocks.append(*ComposeChannel(InitialRequest(ChannelInputs())).text);
    blocks.append(ComposeAddfields(InitialRequest(AddfieldsInputs())).text);
    blocks.append(u"<p>{dede:field.title}</p>\r\n<p>{dede:arclist orderby='pubdat' row='x'/}</p>\r\n"_s);
    QString text;
    for (qsizetype index = 0; text.toUtf8().size() < bytes; ++index)
        text += blocks[index % blocks.size()];
    return text;
}

QByteArray body(const QJsonObject &message)
{
    QJsonObject full = message;
    full.insert(u"jsonrpc"_s, u"2.0"_s);
    return QJsonDocument(full).toJson(QJsonDocument::Compact);
}

struct Session {
    LanguageServer server;
    MessageReader reader;
    std::optional<QJsonObject> last; // the last message the server sent

    Session()
    {
        server.setDiagnosticsDelay(0);
        QObject::connect(&server, &LanguageServer::send, [this](const QByteArray &bytes) {
            reader.append(bytes);
            while (const std::optional<FramedMessage> message = reader.next())
                last = QJsonDocument::fromJson(message->body).object();
        });
    }

    // Sends the message and runs the event loop until the server sends something.
    QJsonObject exchange(const QByteArray &message)
    {
        last.reset();
        server.receive(message);
        while (!last)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return *last;
    }
};

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double timeOf(const std::function<void()> &action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Operation {
    const char *name;
    std::function<void()> run;
    std::function<void()> floor;
};

#ifdef LSP_BENCH_CALLGRIND
unsigned long long instructions(const std::function<void()> &action, const std::string &base, int dump)
{
    CALLGRIND_ZERO_STATS;
    action();
    CALLGRIND_DUMP_STATS;
    const std::string file = base + '.' + std::to_string(dump);
    std::ifstream in(file);
    std::string line;
    unsigned long long total = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("summary:") || line.starts_with("totals:"))
            total = std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
    }
    std::remove(file.c_str());
    return total;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qsizetype kilobytes = 100;
    int runs = 51;
    std::string callgrindBase;
    for (int arg = 1; arg < argc; ++arg) {
        if (std::strcmp(argv[arg], "--size") == 0 && arg + 1 < argc)
            kilobytes = std::atoll(argv[++arg]);
        else if (std::strcmp(argv[arg], "--runs") == 0 && arg + 1 < argc)
            runs = std::max(1, std::atoi(argv[++arg]));
        else if (std::strcmp(argv[arg], "--callgrind") == 0 && arg + 1 < argc)
            callgrindBase = argv[++arg];
        else {
            std::fprintf(stderr, "usage: lsp_bench [--size KB] [--runs N] [--callgrind BASE]\n");
            return 2;
        }
    }

    const QString text = makeTemplate(kilobytes * 1000);
    const QByteArray bytes = text.toUtf8();
    Session session;
    session.server.receive(FrameMessage(body({{u"id"_s, 1}, {u"method"_s, u"initialize"_s}, {u"params"_s, QJsonObject()}})));
    session.server.receive(FrameMessage(body({{u"method"_s, u"initialized"_s}, {u"params"_s, QJsonObject()}})));
    session.exchange(FrameMessage(body({{u"method"_s, u"textDocument/didOpen"_s},
                                        {u"params"_s, QJsonObject{{u"textDocument"_s, QJsonObject{
                                            {u"uri"_s, kUri}, {u"languageId"_s, u"html"_s}, {u"version"_s, 1}, {u"text"_s, text}}}}}})));

    int version = 1;
    int findings = 0;
    const auto changeBody = [&] {
        return body({{u"method"_s, u"textDocument/didChange"_s},
                     {u"params"_s, QJsonObject{{u"textDocument"_s, QJsonObject{{u"uri"_s, kUri}, {u"version"_s, ++version}}},
                                               {u"contentChanges"_s, QJsonArray{QJsonObject{{u"text"_s, text}}}}}}});
    };
    // At the end of a line outside any tag: every snippet and builder.
    const QJsonObject end{{u"line"_s, int(text.count(u'\n'))}, {u"character"_s, 0}};
    const QByteArray completionBody = body({{u"id"_s, 2}, {u"method"_s, u"textDocument/completion"_s},
                                            {u"params"_s, QJsonObject{{u"textDocument"_s, QJsonObject{{u"uri"_s, kUri}}}, {u"position"_s, end}}}});
    const QJsonObject completionAnswer = session.exchange(FrameMessage(completionBody));
    const qsizetype items = completionAnswer[u"result"_s].toArray().size();

    const QByteArray changed = changeBody();
    const std::vector<Operation> operations = {
        {"diagnostics", [&] {
             findings = int(session.exchange(FrameMessage(changeBody()))[u"params"_s][u"diagnostics"_s].toArray().size());
         },
         [&] {
             const QString read = QString::fromUtf8(bytes);
             const QJsonDocument parsed = QJsonDocument::fromJson(changed);
             if (read.size() != text.size() || !parsed.isObject())
                 qFatal("the floor read something else");
         }},
        {"completion", [&] { session.exchange(FrameMessage(completionBody)); },
         [&] {
             const QJsonDocument parsed = QJsonDocument::fromJson(completionBody);
             const QByteArray written = FrameMessage(QJsonDocument(completionAnswer).toJson(QJsonDocument::Compact));
             if (!parsed.isObject() || written.isEmpty())
                 qFatal("the floor read something else");
         }},
    };

    if (!callgrindBase.empty()) {
#ifdef LSP_BENCH_CALLGRIND
        if (!RUNNING_ON_VALGRIND) {
            std::fprintf(stderr, "lsp_bench: --callgrind runs under valgrind --tool=callgrind --callgrind-out-file=BASE\n");
            return 2;
        }
        std::printf("instructions (callgrind), %.0f KB template; the second run of each, the first warms up\n",
                    double(bytes.size()) / 1000);
        std::printf("  %-12s %14s %14s %8s\n", "", "server Ir", "floor Ir", "ratio");
        int dump = 0;
        for (const Operation &operation : operations) {
            operation.run();
            operation.floor();
            const unsigned long long server = instructions(operation.run, callgrindBase, ++dump);
            const unsigned long long floor = instructions(operation.floor, callgrindBase, ++dump);
            std::printf("  %-12s %14llu %14llu %7.2fx\n", operation.name, server, floor, double(server) / double(floor));
        }
        return 0;
#else
        std::fprintf(stderr, "lsp_bench: built without valgrind/callgrind.h, so no instruction counts\n");
        return 2;
#endif
    }

    std::vector<std::vector<double>> times(operations.size() * 2);
    for (int run = 0; run < runs; ++run) {
        for (size_t index = 0; index < operations.size(); ++index) {
            times[2 * index].push_back(timeOf(operations[index].run));
            times[2 * index + 1].push_back(timeOf(operations[index].floor));
        }
    }
    std::printf("%.0f KB template (%lld characters, %d findings), %d interleaved runs, medians\n",
                double(bytes.size()) / 1000, static_cast<long long>(text.size()), findings, runs);
    std::printf("  %-12s %10s %10s %8s\n", "", "server ms", "floor ms", "ratio");
    for (size_t index = 0; index < operations.size(); ++index) {
        const double server = median(times[2 * index]);
        const double floor = median(times[2 * index + 1]);
        std::printf("  %-12s %10.3f %10.3f %7.2fx\n", operations[index].name, server, floor, server / floor);
    }
    std::printf("  completion answer: %lld items\n", static_cast<long long>(items));
    return 0;
}
