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
// With --figures, what typing costs, each beside an echo floor: the same client and messages
// spoken to a program that only reads each message (its frame and its JSON) and answers with
// its size:
//  * change to diagnostics: a one-character change (an incremental didChange) to a 100 KB, 1 MB
//    and 10 MB template, to its publishDiagnostics; the floor is the echo of the same change (and,
//    for reading, the checker alone on the text);
//  * 1,000 one-character changes to a 10 MB template, sent as a client sends them while the user
//    types, then the one publishDiagnostics after them; the floor is the echo of the same 1,000
//    changes plus one check of the final text (the checker alone);
//  * a code action on a line with a finding in a checked 50,000-line template (the findings of
//    the range alone: no fix of the whole file), and, for reading, the first one after a change
//    (which checks the text at once).
//
//   lsp_bench [--size KB] [--runs N]      the template's size (100) and the runs (51)
//   lsp_bench --figures                   the figures above
//   valgrind --tool=callgrind --callgrind-out-file=BASE lsp_bench --callgrind BASE
//                                         instruction counts instead of times: each operation and
//                                         floor once more after a warm-up, each in a dump of its
//                                         own (BASE.1, BASE.2, ...), read back and removed

#include "lsp/LanguageServer.h"
#include "lsp/MessageFraming.h"
#include "core/TemplateChecker.h"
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
    qsizetype size = 0;
    for (qsizetype index = 0; size < bytes; ++index) {
        text += blocks[index % blocks.size()];
        size += blocks[index % blocks.size()].toUtf8().size();
    }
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

// An editor's side, spoken to the language server or to the echo floor alike: the messages go to
// `deliver`, the answers come to take().
struct Client {
    std::function<void(const QByteArray &)> deliver;
    MessageReader reader;
    QList<QJsonObject> received;

    void take(const QByteArray &bytes)
    {
        reader.append(bytes);
        while (const std::optional<FramedMessage> message = reader.next())
            received.append(QJsonDocument::fromJson(message->body).object());
    }

    // Sends the messages one after another, then runs the event loop until `done`.
    void exchange(const QList<QByteArray> &messages, const std::function<bool()> &done)
    {
        for (const QByteArray &message : messages)
            deliver(message);
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

// The echo floor: reads each message as the server reads it (its frame, then its JSON) and
// answers with its size.
struct Echo {
    MessageReader reader;
    std::function<void(const QByteArray &)> answer;

    void receive(const QByteArray &bytes)
    {
        reader.append(bytes);
        while (const std::optional<FramedMessage> message = reader.next()) {
            const QJsonDocument parsed = QJsonDocument::fromJson(message->body);
            if (!parsed.isObject())
                qFatal("the echo read no message");
            answer(FrameMessage("{\"jsonrpc\":\"2.0\",\"method\":\"echo\",\"params\":{\"size\":"
                                + QByteArray::number(message->body.size()) + "}}"));
        }
    }
};

QJsonObject textDocumentAt(const QString &uri, int version)
{
    return {{u"uri"_s, uri}, {u"version"_s, version}};
}

QJsonObject positionAt(int line, int character)
{
    return {{u"line"_s, line}, {u"character"_s, character}};
}

// A didChange inserting one character at the position.
QByteArray oneCharacterChange(const QString &uri, int version, int line, int character)
{
    const QJsonObject at = positionAt(line, character);
    return FrameMessage(body({{u"method"_s, u"textDocument/didChange"_s},
                              {u"params"_s, QJsonObject{{u"textDocument"_s, textDocumentAt(uri, version)},
                                                        {u"contentChanges"_s, QJsonArray{QJsonObject{
                                                             {u"range"_s, QJsonObject{{u"start"_s, at}, {u"end"_s, at}}},
                                                             {u"text"_s, u"x"_s}}}}}}}));
}

// A server and its client, the document open and checked.
struct ServerSession {
    LanguageServer server;
    Client client;

    explicit ServerSession(const QString &text)
    {
        server.setDiagnosticsDelay(0);
        QObject::connect(&server, &LanguageServer::send, [this](const QByteArray &bytes) { client.take(bytes); });
        client.deliver = [this](const QByteArray &bytes) { server.receive(bytes); };
        client.deliver(FrameMessage(body({{u"id"_s, 1}, {u"method"_s, u"initialize"_s}, {u"params"_s, QJsonObject()}})));
        client.deliver(FrameMessage(body({{u"method"_s, u"initialized"_s}, {u"params"_s, QJsonObject()}})));
        client.received.clear();
        client.exchange({FrameMessage(body({{u"method"_s, u"textDocument/didOpen"_s},
                                            {u"params"_s, QJsonObject{{u"textDocument"_s, QJsonObject{
                                                {u"uri"_s, kUri}, {u"languageId"_s, u"html"_s}, {u"version"_s, 1}, {u"text"_s, text}}}}}}))},
                        [this] { return published(); });
    }

    // Whether diagnostics came (taken).
    bool published()
    {
        for (qsizetype index = 0; index < client.received.size(); ++index) {
            if (client.received[index][u"method"_s] == u"textDocument/publishDiagnostics"_s) {
                lastDiagnostics = client.received[index][u"params"_s][u"diagnostics"_s].toArray();
                client.received.clear();
                return true;
            }
        }
        return false;
    }

    QJsonArray lastDiagnostics;
};

struct EchoSession {
    Echo echo;
    Client client;

    EchoSession()
    {
        echo.answer = [this](const QByteArray &bytes) { client.take(bytes); };
        client.deliver = [this](const QByteArray &bytes) { echo.receive(bytes); };
    }

    // Sends the messages and waits for every answer.
    void exchange(const QList<QByteArray> &messages)
    {
        client.received.clear();
        const qsizetype wanted = messages.size();
        client.exchange(messages, [this, wanted] { return client.received.size() >= wanted; });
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

double medianTime(int runs, const std::function<void()> &action)
{
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run)
        samples.push_back(timeOf(action));
    return median(samples);
}

// A template of at least `lines` lines.
QString templateOfLines(qsizetype lines)
{
    QString text = makeTemplate(100 * 1000);
    const qsizetype each = text.count(u'\n');
    return text.repeated((lines + each - 1) / each);
}

int figures()
{
    std::printf("change to diagnostics: a one-character change, to its publishDiagnostics; medians\n");
    std::printf("  %-10s %10s %10s %8s %9s %10s\n", "template", "server ms", "echo ms", "ratio", "findings",
                "check ms");
    for (const qsizetype kilobytes : {100, 1000, 10000}) {
        const QString text = makeTemplate(kilobytes * 1000);
        ServerSession session(text);
        EchoSession echo;
        int version = 1;
        const int runs = kilobytes >= 10000 ? 5 : 21;
        const int line = int(text.count(u'\n') / 2);
        const double server = medianTime(runs, [&] {
            session.client.exchange({oneCharacterChange(kUri, ++version, line, 0)}, [&] { return session.published(); });
        });
        const double floor = medianTime(runs, [&] { echo.exchange({oneCharacterChange(kUri, ++version, line, 0)}); });
        // For reading: the checker alone on the same text.
        const double check = medianTime(runs, [&] { CheckTemplate(text, HeaderBytes::Utf8, [](const Finding &) { return true; }); });
        std::printf("  %7lld KB %10.3f %10.3f %7.1fx %9lld %10.3f\n", static_cast<long long>(kilobytes), server, floor,
                    server / floor, static_cast<long long>(session.lastDiagnostics.size()), check);
    }

    {
        const QString text = makeTemplate(10 * 1000 * 1000);
        ServerSession session(text);
        EchoSession echo;
        // Typing at one place in the middle of the text, as a client sends it: each change on its own.
        const int line = int(text.count(u'\n') / 2);
        QList<QByteArray> changes;
        for (int index = 0; index < 1000; ++index)
            changes.append(oneCharacterChange(kUri, 2 + index, line, index));
        QString typed = text;
        qsizetype lineStart = 0;
        for (int skipped = 0; skipped < line; ++skipped)
            lineStart = typed.indexOf(u'\n', lineStart) + 1;
        typed.insert(lineStart, QString(1000, u'x'));
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray &change : changes)
            session.client.deliver(change);
        const double taken = double(timer.nsecsElapsed()) / 1e6;
        session.client.exchange({}, [&] { return session.published(); });
        const double server = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        echo.exchange(changes);
        const double echoed = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        qsizetype checked = 0;
        CheckTemplate(typed, HeaderBytes::Utf8, [&checked](const Finding &) {
            ++checked;
            return true;
        });
        const double check = double(timer.nsecsElapsed()) / 1e6;
        std::printf("1,000 one-character changes to a %.1f MB template, then its diagnostics:\n"
                    "  server %.1f ms (the changes taken in %.1f ms, then the check); echo of the same changes %.1f ms + one check %.1f ms = %.1f ms; ratio %.2fx "
                    "(%lld findings, %lld by the checker alone)\n",
                    double(text.toUtf8().size()) / 1e6, server, taken, echoed, check, echoed + check, server / (echoed + check),
                    static_cast<long long>(session.lastDiagnostics.size()), static_cast<long long>(checked));
    }

    {
        const QString text = templateOfLines(50000);
        ServerSession session(text);
        const QJsonArray diagnostics = session.lastDiagnostics;
        int id = 10;
        std::vector<double> samples;
        qsizetype actions = 0;
        const auto codeAction = [&](int line) {
            const QJsonObject range{{u"start"_s, positionAt(line, 0)}, {u"end"_s, positionAt(line, 200)}};
            const QByteArray request = FrameMessage(body(
                {{u"id"_s, ++id}, {u"method"_s, u"textDocument/codeAction"_s},
                 {u"params"_s, QJsonObject{{u"textDocument"_s, QJsonObject{{u"uri"_s, kUri}}}, {u"range"_s, range},
                                           {u"context"_s, QJsonObject{{u"diagnostics"_s, QJsonArray()}}}}}}));
            session.client.received.clear();
            session.client.exchange({request}, [&] { return !session.client.received.isEmpty(); });
            actions += session.client.received.first()[u"result"_s].toArray().size();
        };
        // Lines whose finding has a fix (a header without its "/"), spread over the text.
        QList<int> fixable;
        for (const QJsonValue diagnostic : diagnostics) {
            if (diagnostic[u"code"_s] == u"missing-slash"_s)
                fixable.append(diagnostic[u"range"_s][u"start"_s][u"line"_s].toInt());
        }
        for (qsizetype index = 0; index < 51; ++index)
            samples.push_back(timeOf([&] { codeAction(fixable[index * fixable.size() / 51]); }));
        const double worst = *std::max_element(samples.cbegin(), samples.cend());
        // The first after a change: the text is checked at once.
        int version = 1;
        const int line = diagnostics[diagnostics.size() / 2][u"range"_s][u"start"_s][u"line"_s].toInt();
        session.server.setDiagnosticsDelay(60 * 1000);
        session.client.deliver(oneCharacterChange(kUri, ++version, line, 0));
        const double afterChange = timeOf([&] { codeAction(line); });
        std::printf("code action on a line with a finding, %lld-line template (%.1f MB, %lld findings): median %.3f ms, "
                    "slowest %.3f ms over 51 lines (%lld actions); the first after a change (checking it) %.1f ms\n",
                    static_cast<long long>(text.count(u'\n')), double(text.toUtf8().size()) / 1e6,
                    static_cast<long long>(diagnostics.size()), median(samples), worst, static_cast<long long>(actions),
                    afterChange);
    }
    return 0;
}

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
        else if (std::strcmp(argv[arg], "--figures") == 0)
            return figures();
        else {
            std::fprintf(stderr, "usage: lsp_bench [--size KB] [--runs N] [--callgrind BASE] | --figures\n");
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
