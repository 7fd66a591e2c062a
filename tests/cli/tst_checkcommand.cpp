// "vellumark check" on small template files written for the test, in UTF-8 and in GBK: the
// findings at their lines and columns, as compilers print them, and the exit codes.
#include "support/CommandRun.h"
#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/TemplateRewrite.h"
#include "cli/TemplateWalk.h"
#include "cli/Terminal.h"
#include "core/CheckRules.h"
#include "core/CheckSettings.h"
#include "core/TemplateChecker.h"
#include "core/TemplateFixes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A template with a cut keyword on line 3 (after Chinese text, so columns count characters) and
// a summary tag without its slash on line 5; the rest is clean.
const QString kTemplate = u"<html><body>\r\n"
                          u"<h1>{dede:field.title/}</h1>\r\n"
                          u"新闻：{dede:arclist row='5' keyword='it's'}\r\n"
                          u"[field:title/]{/dede:arclist}\r\n"
                          u"{dede:field.description}\r\n"
                          u"</body></html>\r\n"_s;


// Writes bytes to name inside dir and returns the full path. The name may hold subfolders, which
// the test must create first. Opening WriteOnly truncates, so a second write replaces a file
// outright, as the settings tests need. Any failure to open, or a short write, ends the whole run
// with qFatal.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qUtf8Printable(path));
    return path;
}

// Reads the whole file, ending the run with qFatal if it cannot be opened; the tests use it to
// compare a file's bytes after --fix.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qUtf8Printable(path));
    return file.readAll();
}

// A template with two fixes (a global's "$" on line 1, a single tag's slash on line 2) and a
// warning that has none (line 3), and the same fixed.
const QString kFixable = u"<title>{dede:global.$cfg_webname/}</title>\r\n"_s
                         u"<p>新闻：{dede:field.description}</p>\r\n"_s
                         u"{dede:list row='10'}[field:title/]{/dede:list}\r\n"_s;
const QString kFixed = u"<title>{dede:global.cfg_webname/}</title>\r\n"_s
                       u"<p>新闻：{dede:field.description/}</p>\r\n"_s
                       u"{dede:list row='10'}[field:title/]{/dede:list}\r\n"_s;
// The finding that remains after the two fixes, with FILE standing for the path. Column 12 is
// where "row" starts, after the 11 characters of "{dede:list ".
const QString kLeft = u"FILE:3:12: warning: {dede:list} 不读 row 属性，写了不起作用 [unknown-attribute]\n"_s;

// GBK bytes of text, used to write templates in GBK and to build expected file contents.
QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// A finding's fix as the JSON output gives it.
QJsonArray fixJson(const QString &text, const Finding &finding, const QList<TextEdit> &changes)
{
    QJsonArray edits;
    for (const TextEdit &edit : changes) {
        const TextPlace start = PlaceOf(text, finding, edit.start);
        const TextPlace end = PlaceOf(text, finding, edit.start + edit.length);
        edits.append(QJsonObject{{u"line"_s, start.line},
                                 {u"column"_s, start.column},
                                 {u"endLine"_s, end.line},
                                 {u"endColumn"_s, end.column},
                                 {u"text"_s, edit.replacement}});
    }
    return edits;
}

} // namespace

// Each test runs the command through run(), which returns the exit code and the text written to
// standard output and standard error. Each test writes its templates into its own QTemporaryDir.
class CheckCommandTest : public QObject {
    Q_OBJECT

private slots:
    void findingsAtTheirLines_data()
    {
        // The same template as bytes in UTF-8, in UTF-8 behind a byte order mark, and in GBK, once
        // left for the command to detect and once named with --encoding.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("UTF-8") << kTemplate.toUtf8() << QStringList();
        QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xEF\xBB\xBF") + kTemplate.toUtf8()
                                                      << QStringList();
        QTest::newRow("GBK, found out") << gbk(kTemplate) << QStringList();
        QTest::newRow("GBK, named") << gbk(kTemplate) << QStringList{u"--encoding=gbk"_s};
    }

    void findingsAtTheirLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"index.htm"_s, bytes);
        const Run result = run(QStringList{u"check"_s} + options + QStringList{path});
        // Exit code 1 means at least one error was found. The two findings are the only output
        // lines because the rest of kTemplate is clean.
        QCOMPARE(result.exitCode, 1);
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(path + u":3:37: error: keyword"_s), qPrintable(lines[0]));
        QVERIFY2(lines[0].endsWith(u"[quote-in-value]"), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(path + u":5:1: error: "_s), qPrintable(lines[1]));
        QVERIFY2(lines[1].endsWith(u"[missing-slash]"), qPrintable(lines[1]));
        QCOMPARE(result.err, QString());
    }

    // DedeCMS measures a header in the file's own bytes: 503 Chinese characters make a header of
    // 18 + 2 x 503 = 1,024 bytes in GBK, which it keeps, and 1,527 in UTF-8, which it drops.
    void headerLengthInTheFilesBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("exitCode");
        const QString keyword(503, QChar(0x4E2D)); // 中
        const QString kept = u"{dede:arclist keyword='"_s + keyword + u"'/}\n"_s;
        // The added "x" makes the header one byte longer than kept in GBK.
        const QString dropped = u"{dede:arclist keyword='"_s + keyword + u"x'/}\n"_s;
        QTest::newRow("GBK, 1,024 bytes: kept") << gbk(kept) << 0;
        QTest::newRow("GBK, 1,025 bytes: dropped") << gbk(dropped) << 1;
        // The text that GBK keeps is dropped in UTF-8, where each of the 503 characters takes 3
        // bytes: 18 + 3 × 503 = 1,527.
        QTest::newRow("UTF-8, 1,527 bytes: dropped") << kept.toUtf8() << 1;
    }

    void headerLengthInTheFilesBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"index.htm"_s, bytes);
        const Run result = run({u"check"_s, path});
        QCOMPARE(result.exitCode, exitCode);
        // The header-too-long finding appears exactly when the exit code is 1.
        QCOMPARE(result.out.contains(u"[header-too-long]"), exitCode == 1);
    }

    void cleanFilesExitWithZero()
    {
        QTemporaryDir dir;
        const QString clean = writeFile(dir, u"clean.htm"_s, "<p>{dede:field.title/}</p>\n");
        const QString warned = writeFile(dir, u"warned.htm"_s, "{dede:global.$cfg_webname/}\n");
        // Warnings alone leave the exit code at 0. A clean file prints nothing, so the output
        // begins with the warned file.
        const Run result = run({u"check"_s, clean, warned});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.startsWith(warned + u":1:"_s), qPrintable(result.out));
        QVERIFY(result.out.contains(u": warning: "));
        QVERIFY(!result.out.contains(clean));
    }

    void json()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"index.htm"_s, kTemplate.toUtf8());
        const Run result = run({u"check"_s, u"--format=json"_s, path});
        QCOMPARE(result.exitCode, 1);
        // The document is an object whose "files" array holds one object per file, each with
        // "file" and "findings".
        const QJsonArray files = QJsonDocument::fromJson(result.out.toUtf8()).object()[u"files"_s].toArray();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0][u"file"_s].toString(), path);
        const QJsonArray findings = files[0][u"findings"_s].toArray();
        QCOMPARE(findings.size(), 2);
        QCOMPARE(findings[0][u"line"_s].toInt(), 3);
        QCOMPARE(findings[0][u"column"_s].toInt(), 37); // the quote that cuts the value
        QCOMPARE(findings[0][u"severity"_s].toString(), u"error");
        QCOMPARE(findings[0][u"rule"_s].toString(), u"quote-in-value");
    }

    // Written as it is found, the document is the one QJsonDocument makes of the same findings,
    // byte for byte: the same layout, and every string escaped the same way.
    void jsonAsADocumentWritesIt_data()
    {
        QTest::addColumn<QStringList>("templates");
        QTest::newRow("one file") << QStringList{kTemplate};
        QTest::newRow("a clean file between two") << QStringList{kTemplate, u"<p>{dede:field.title/}</p>"_s, kTemplate};
        QTest::newRow("only clean files") << QStringList{u"<p></p>"_s, u"{dede:field.title/}"_s};
        QTest::newRow("quotes, backslashes, controls and Chinese in values")
            << QStringList{u"{dede:arclist keyword='\"a\\b\u0001\u001f\u007f/新闻😀' x\"y}x{/dede:arclist}"_s
                           u"{dede:list pagesize='\t\u2028甲'}[field:title/]{/dede:list}"_s};
        QTest::newRow("a value cut inside a surrogate pair")
            << QStringList{u"{dede:list pagesize='"_s + QString(39, u'x') + u"😀😀'}{/dede:list}"_s};
        QTest::newRow("suggestions of one and of two edits, beside a fix")
            << QStringList{u"{dede:arclsit row='1'}\r\n[field:titel/]{/dede:arclsit}{dede:list titlelenght='2'}{/dede:list}{dede:field.title}"_s};
        QTest::newRow("fixes of one and of two edits")
            << QStringList{u"{dede:global.$cfg_$x/}\r\n{dede:arclist row=1\r\n row=2}\"\\\"{/dede:arclist}{dede:field name=\"typeurl/}"_s};
    }

    // The expected document is built in this process: every template is checked with
    // CheckTemplate, and its findings are turned into objects the way the command should write
    // them. QJsonDocument then writes the result indented, sorting each object's keys. The
    // command's output must match these bytes exactly.
    void jsonAsADocumentWritesIt()
    {
        QFETCH(QStringList, templates);
        QTemporaryDir dir;
        QStringList arguments = {u"check"_s, u"--format=json"_s};
        QJsonArray files;
        for (qsizetype index = 0; index < templates.size(); ++index) {
            // Files are named 0.htm, 1.htm and so on, in the order given. The in-process check
            // reads the same text as a QString.
            const QString path = writeFile(dir, u"%1.htm"_s.arg(index), templates[index].toUtf8());
            arguments.append(path);
            QJsonArray findings;
            for (const Finding &finding : CheckTemplate(templates[index])) {
                QJsonObject object{{u"line"_s, finding.line},
                                   {u"column"_s, finding.column},
                                   {u"severity"_s, SeverityName(finding.severity)},
                                   {u"rule"_s, finding.rule},
                                   {u"message"_s, finding.message}};
                // "fix" and "suggestion" appear only when the finding has edits of that kind.
                if (!finding.fix.isEmpty())
                    object.insert(u"fix"_s, fixJson(templates[index], finding, finding.fix));
                if (!finding.suggestion.isEmpty())
                    object.insert(u"suggestion"_s, fixJson(templates[index], finding, finding.suggestion));
                findings.append(object);
            }
            files.append(QJsonObject{{u"file"_s, path}, {u"findings"_s, findings}});
        }
        const QByteArray expected = QJsonDocument(QJsonObject{{u"files"_s, files}}).toJson(QJsonDocument::Indented);
        const Run result = run(arguments);
        QCOMPARE(result.out.toUtf8(), expected);
        QCOMPARE(result.err, QString());
    }

    // Only regular files are read; the rest is refused unopened, a FIFO without a writer included
    // (opening it to read would wait for one), and the check cannot say the file is clean.
    void notRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
#ifdef Q_OS_UNIX
        // The FIFO is made by the test in its temporary folder. /dev/zero is named as it stands.
        QTest::newRow("FIFO") << u"fifo"_s << u": is a FIFO, not a regular file; not read\n"_s;
        QTest::newRow("character device") << u"/dev/zero"_s << u": is a character device, not a regular file; not read\n"_s;
#endif
    }

    void notRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString path = kind;
        // These rows exist only on Unix, so the fifo kind is never reached where mkfifo is
        // unavailable.
        if (kind == u"fifo") {
            path = dir.filePath(u"fifo"_s);
#ifdef Q_OS_UNIX
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        }
        const QString clean = writeFile(dir, u"clean.htm"_s, "{dede:field.title/}");
        const Run result = run({u"check"_s, path, clean});
        // Exit code 2 is given even though the clean file after the refused one is still checked.
        // Nothing reaches standard output, because the clean file has no findings.
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err, u"vellumark check: "_s + path + message);
        QCOMPARE(result.out, QString());
    }

    // "--" ends the options: what follows is a file even when it begins with "-"; "-" is still
    // standard input. Before it, a word with a dash is an option.
    void endOfOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // how the output begins
        QTest::addColumn<QString>("err");
        // After "--", "-h" names the file written below. Its missing slash gives exit 1, and the
        // output line begins with the name as it was given.
        QTest::newRow("-h after --") << QStringList{u"--"_s, u"-h"_s} << 1 << u"-h:1:1: error: "_s << QString();
        QTest::newRow("--help after --") << QStringList{u"--"_s, u"--help"_s} << 1 << u"--help:1:1: error: "_s << QString();
        QTest::newRow("options before --")
            << QStringList{u"--encoding=utf-8"_s, u"--"_s, u"--format=json"_s} << 1
            << u"--format=json:1:1: error: "_s << QString();
        // The first "-h" comes before "--" and asks for help, so the run prints usage and exits 0.
        QTest::newRow("-h before --") << QStringList{u"-h"_s, u"--"_s, u"-h"_s} << 0 << u"Usage: "_s << QString();
        // An unknown dashed word is refused with exit 2, and the message points to "--".
        QTest::newRow("a dashed word before --") << QStringList{u"-x"_s} << 2 << QString()
                                                 << u"vellumark check: unknown option -x (a file whose name begins with - goes after --)\n"_s;
        QTest::newRow("-- alone") << QStringList{u"--"_s} << 2 << QString()
                                  << u"vellumark check: name a template file or folder, or - for standard input\n"_s;
    }

    void endOfOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        // Files named like options sit in the temporary folder, and the working folder moves there
        // so that the relative names given after "--" find them.
        writeFile(dir, u"-h"_s, "{dede:field.description}\n");
        writeFile(dir, u"--help"_s, "{dede:field.description}\n");
        writeFile(dir, u"--format=json"_s, "{dede:field.description}\n");
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const Run result = run(QStringList{u"check"_s} + arguments);
        // The working folder is restored before any comparison, so a failing row does not leave
        // later tests in the temporary folder.
        QDir::setCurrent(current);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.out.startsWith(out), qPrintable(result.out));
        QVERIFY2(out.isEmpty() || !result.out.isEmpty(), "nothing written");
        QCOMPARE(result.err, err);
    }

    // The titlelen note counts in the site's charset: --charset, else the settings' charset,
    // else the encoding the file is read in.
    void byteLengthCharset_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("settings"); // empty: no settings file
        QTest::addColumn<QString>("counted");
        const QString utf8 = u"一个汉字在 UTF-8 中占 3 字节；titlelen=20 约合 8 个汉字"_s;
        const QString gbk = u"一个汉字在 GBK 中占 2 字节；titlelen=20 约合 10 个汉字"_s;
        QTest::newRow("UTF-8 bytes") << QStringList() << QByteArray() << utf8;
        QTest::newRow("--charset gbk") << QStringList{u"--charset"_s, u"gbk"_s} << QByteArray() << gbk;
        QTest::newRow("settings gbk") << QStringList() << "[site]\ncharset=gbk\n"_ba << gbk;
        QTest::newRow("--charset over the settings")
            << QStringList{u"--charset=utf-8"_s} << "[site]\ncharset=gbk\n"_ba << utf8;
    }

    // Only a note is produced, so the exit code is 0. Column 12 follows the 11 characters of
    // "{dede:list ". The counting sentence depends on which charset wins.
    void byteLengthCharset()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, settings);
        QFETCH(QString, counted);
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"list.htm"_s, "{dede:list titlelen='20'}x{/dede:list}");
        // An empty settings value writes no .vellumark.ini, so the charset falls back to the
        // encoding the file is read in.
        if (!settings.isEmpty())
            writeFile(dir, u".vellumark.ini"_s, settings);
        const Run result = run(QStringList{u"check"_s} + options + QStringList{path});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, path + u":1:12: note: {dede:list} 的 titlelen 按字节计，不按字数："_s + counted
                     + u" [byte-length]\n"_s);
    }

    // Options take their value after "=" or as the next argument.
    void optionValues_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // how the output begins
        QTest::addColumn<QString>("err");
        QTest::newRow("--format json") << QStringList{u"--format"_s, u"json"_s} << 1 << u"{\n    \"files\": ["_s << QString();
        QTest::newRow("--format=json") << QStringList{u"--format=json"_s} << 1 << u"{\n    \"files\": ["_s << QString();
        QTest::newRow("--format text") << QStringList{u"--format"_s, u"text"_s} << 1 << u"FILE:3:"_s << QString();
        // The same GBK file, read as GBK when named, gives its error at 3:37.
        QTest::newRow("--encoding gbk") << QStringList{u"--encoding"_s, u"gbk"_s} << 1 << u"FILE:3:37: error"_s << QString();
        // Naming UTF-8 for GBK bytes is refused with exit 2 before anything is reported.
        QTest::newRow("--encoding utf-8 on GBK bytes")
            << QStringList{u"--encoding"_s, u"utf-8"_s} << 2 << QString()
            << u"vellumark check: FILE: not valid in the encoding named\n"_s;
        QTest::newRow("--format xml") << QStringList{u"--format"_s, u"xml"_s} << 2 << QString()
                                      << u"vellumark check: unknown format \"xml\" (text or json)\n"_s;
        QTest::newRow("--charset big5") << QStringList{u"--charset=big5"_s} << 2 << QString()
                                        << u"vellumark check: unknown charset \"big5\" (utf-8 or gbk)\n"_s;
        // FILE comes first here, so "--encoding" is the last argument and has no value.
        QTest::newRow("--encoding last") << QStringList{u"FILE"_s, u"--encoding"_s} << 2 << QString()
                                         << u"vellumark check: --encoding needs a value\n"_s;
    }

    // The file is always kTemplate in GBK. A FILE entry in the options is replaced by its path,
    // and the path is added at the end only when no option named it. The expected texts use FILE
    // the same way.
    void optionValues()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"index.htm"_s, gbk(kTemplate));
        QStringList arguments{u"check"_s};
        for (const QString &option : std::as_const(options))
            arguments.append(option == u"FILE" ? path : option);
        if (!options.contains(u"FILE"_s))
            arguments.append(path);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.out.startsWith(QString(out).replace(u"FILE"_s, path)), qPrintable(result.out));
        QCOMPARE(result.err, QString(err).replace(u"FILE"_s, path));
    }

    // Runs after each test function and restores the terminal description that colours() sets, so
    // other tests run with the default one.
    void cleanup() { SetTerminal({}); }

    // Colours where the stream is a terminal that takes them, or where --color=always asks: the
    // severity in its colour (error red, warning yellow, note cyan), the rule dim, a message's
    // "vellumark check:" bold red. Piped, and with --color=never, the bytes are the plain ones.
    void colours_data()
    {
        QTest::addColumn<bool>("outTerminal");
        QTest::addColumn<bool>("errTerminal");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("colouredFindings");
        QTest::addColumn<QString>("err");
        const QString badFormat = u"vellumark check: unknown format \"xml\" (text or json)\n"_s;
        // The message prefix in bold red, then reset before the rest of the message.
        const QString badFormatColoured = u"\x1b[1;31mvellumark check:\x1b[0m unknown format \"xml\" (text or json)\n"_s;
        QTest::newRow("piped") << false << false << QStringList() << 1 << false << QString();
        QTest::newRow("a terminal") << true << true << QStringList() << 1 << true << QString();
        QTest::newRow("a terminal, never") << true << true << QStringList{u"--color=never"_s} << 1 << false
                                           << QString();
        // With "auto", the findings take colour because standard output is the terminal, even
        // though standard error is not.
        QTest::newRow("a terminal, auto") << true << false << QStringList{u"--color"_s, u"auto"_s} << 1 << true
                                          << QString();
        QTest::newRow("piped, always") << false << false << QStringList{u"--color"_s, u"always"_s} << 1 << true
                                       << QString();
        // Findings go to standard output, so a terminal on standard error alone leaves them plain.
        QTest::newRow("stderr a terminal, stdout piped") << false << true << QStringList() << 1 << false << QString();
        QTest::newRow("a message on a terminal")
            << false << true << QStringList{u"--format"_s, u"xml"_s} << 2 << false << badFormatColoured;
        // "--color=never" comes after the faulty option, yet the message stays plain, so the whole
        // command line is read before the message is written.
        QTest::newRow("a message on a terminal, never given after it")
            << false << true << QStringList{u"--format"_s, u"xml"_s, u"--color=never"_s} << 2 << false << badFormat;
        QTest::newRow("a message piped") << false << false << QStringList{u"--format"_s, u"xml"_s} << 2 << false
                                         << badFormat;
        QTest::newRow("no such choice")
            << false << false << QStringList{u"--color=sometimes"_s} << 2 << false
            << u"vellumark check: unknown colour choice \"sometimes\" (auto, always or never)\n"_s;
    }

    void colours()
    {
        QFETCH(bool, outTerminal);
        QFETCH(bool, errTerminal);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(bool, colouredFindings);
        QFETCH(QString, err);
        QTemporaryDir dir;
        // A warning on line 1, a note on line 2, an error on line 3.
        const QString path = writeFile(dir, u"index.htm"_s,
                                       "{dede:list row='10'}[field:title/]{/dede:list}\n"
                                       "{dede:mywidget row='5'/}\n"
                                       "{dede:field.description}\n");
        // Runs before SetTerminal, so these are the plain bytes. The coloured output expected
        // later is derived from them.
        const Run plain = run({u"check"_s, path});
        const QStringList lines = plain.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].contains(u": warning: "_s) && lines[0].endsWith(u" [unknown-attribute]"_s), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(u": note: "_s) && lines[1].endsWith(u" [custom-tag]"_s), qPrintable(lines[1]));
        QVERIFY2(lines[2].contains(u": error: "_s) && lines[2].endsWith(u" [missing-slash]"_s), qPrintable(lines[2]));
        QString coloured = plain.out;
        // Wraps each severity word in its colour code (33 yellow, 36 cyan, 31 red) followed by the
        // reset code.
        coloured.replace(u": warning: "_s, u": \x1b[33mwarning\x1b[0m: "_s)
            .replace(u": note: "_s, u": \x1b[36mnote\x1b[0m: "_s)
            .replace(u": error: "_s, u": \x1b[31merror\x1b[0m: "_s);
        for (const QString &rule : {u"unknown-attribute"_s, u"custom-tag"_s, u"missing-slash"_s})
            coloured.replace(u" ["_s + rule + u"]\n"_s, u" \x1b[2m["_s + rule + u"]\x1b[0m\n"_s);

        SetTerminal({.outTakesColour = outTerminal, .errTakesColour = errTerminal, .width = 80});
        const Run result = run(QStringList{u"check"_s} + options + QStringList{path});
        QCOMPARE(result.exitCode, exitCode);
        // Exit 2 comes from an option mistake, and then no findings are written at all.
        QCOMPARE(result.out, exitCode == 2 ? QString() : colouredFindings ? coloured : plain.out);
        QCOMPARE(result.err, err);
    }

    // "vellumark rules" lists every rule; --explain tells one, and a mistyped one is refused
    // with the id meant.
    void rulesAndExplanations()
    {
        const Run rules = run({u"rules"_s});
        QCOMPARE(rules.exitCode, 0);
        const QStringList lines = rules.out.split(u'\n', Qt::SkipEmptyParts);
        // One line per rule, in the order CheckRules gives them, each starting with the id,
        // holding the severity and ending with the title.
        QCOMPARE(lines.size(), CheckRules().size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const CheckRule &rule = CheckRules()[i];
            QVERIFY2(lines[i].startsWith(rule.id + u' '), qPrintable(lines[i]));
            QVERIFY2(lines[i].contains(u' ' + SeverityName(rule.severity) + u' '), qPrintable(lines[i]));
            QVERIFY2(lines[i].endsWith(rule.title), qPrintable(lines[i]));
        }
        // "rules" takes no arguments; an extra one gives exit 2.
        QCOMPARE(run({u"rules"_s, u"extra"_s}).exitCode, 2);

        // The value of --explain may follow as the next argument or after "=".
        for (const QStringList &arguments : {QStringList{u"check"_s, u"--explain"_s, u"quote-in-value"_s},
                                             QStringList{u"check"_s, u"--explain=quote-in-value"_s}}) {
            const Run explained = run(arguments);
            QCOMPARE(explained.exitCode, 0);
            // The explanation is exactly RuleExplanation for the rule found by its id.
            QCOMPARE(explained.out, RuleExplanation(*FindCheckRule(u"quote-in-value")));
            QCOMPARE(explained.err, QString());
        }
        const Run mistyped = run({u"check"_s, u"--explain"_s, u"quote-in-valeu"_s});
        QCOMPARE(mistyped.exitCode, 2);
        QCOMPARE(mistyped.out, QString());
        QCOMPARE(mistyped.err, u"vellumark check: no rule \"quote-in-valeu\"; did you mean \"quote-in-value\"? "
                               u"(\"vellumark rules\" lists them)\n"_s);
        // A word far from every id gets no suggestion, only the pointer to the rule list.
        const Run unknown = run({u"check"_s, u"--explain"_s, u"colour"_s});
        QCOMPARE(unknown.exitCode, 2);
        QCOMPARE(unknown.err, u"vellumark check: no rule \"colour\" (\"vellumark rules\" lists them)\n"_s);
    }

    // A folder: its templates below it in name order, hidden folders and other files left out,
    // a loop of links walked once, and a link to nothing reported as unreadable (exit code 2).
    void folders()
    {
        QTemporaryDir dir;
        const QByteArray faulty = "{dede:field.description}\n";
        writeFile(dir, u"b.htm"_s, faulty);
        writeFile(dir, u"a.HTML"_s, faulty);
        writeFile(dir, u"notes.txt"_s, faulty);
        QVERIFY(QDir(dir.path()).mkpath(u"sub/deeper"_s));
        QVERIFY(QDir(dir.path()).mkpath(u".git"_s));
        writeFile(dir, u"sub/deeper/c.html"_s, faulty);
        writeFile(dir, u"sub/a.htm"_s, "{dede:field.title/}\n");
        writeFile(dir, u".git/d.htm"_s, faulty);
        writeFile(dir, u".hidden.htm"_s, faulty);
        // Name order, with a subfolder's files where its name sorts: "sub" sorts after "b.htm".
        // The .git folder, .hidden.htm and notes.txt are left out, while ".HTML" in capitals is
        // taken.
        QStringList expected = {u"a.HTML"_s, u"b.htm"_s, u"sub/a.htm"_s, u"sub/deeper/c.html"_s};
#ifdef Q_OS_UNIX
        // The link leads back to the top folder. The walk must still list each file once, not loop
        // through it again.
        QVERIFY(QFile::link(dir.path(), dir.filePath(u"sub/deeper/loop"_s)));
        // A link to a missing file is still listed by the walk; it is only reported once the check
        // tries to read it.
        QVERIFY(QFile::link(dir.filePath(u"nowhere.htm"_s), dir.filePath(u"sub/gone.htm"_s)));
        expected = QStringList{u"a.HTML"_s, u"b.htm"_s, u"sub/a.htm"_s, u"sub/deeper/c.html"_s, u"sub/gone.htm"_s};
#endif
        QStringList names;
        for (const WalkedFile &file : TemplateFilesUnder(QFile::encodeName(dir.path()))) {
            // Every walked file comes without a problem, including the dangling link.
            QVERIFY(file.problem.isEmpty());
            names.append(QFile::decodeName(file.path).mid(dir.path().size() + 1));
        }
        QCOMPARE(names, expected);

        const Run text = run({u"check"_s, dir.path()});
        QCOMPARE(text.exitCode, 2);
        QStringList checked;
        for (const QString &line : text.out.split(u'\n', Qt::SkipEmptyParts))
            checked.append(line.section(u':', 0, 0).mid(dir.path().size() + 1));
        QCOMPARE(checked, (QStringList{u"a.HTML"_s, u"b.htm"_s, u"sub/deeper/c.html"_s}));
#ifdef Q_OS_UNIX
        QVERIFY2(text.err.startsWith(u"vellumark check: "_s + dir.filePath(u"sub/gone.htm"_s) + u": cannot be read ("_s),
                 qPrintable(text.err));

        const Run json = run({u"check"_s, u"--format"_s, u"json"_s, dir.path()});
        QCOMPARE(json.exitCode, 2);
        const QJsonArray files = QJsonDocument::fromJson(json.out.toUtf8()).object()[u"files"_s].toArray();
        // JSON lists every file, clean ones included, so there are five entries. The unreadable
        // link is the fifth, with empty findings and a "problem" that text output sends to
        // standard error.
        QCOMPARE(files.size(), 5);
        const QJsonObject gone = files[4].toObject();
        QCOMPARE(gone[u"file"_s].toString(), dir.filePath(u"sub/gone.htm"_s));
        QCOMPARE(gone[u"findings"_s].toArray().size(), 0);
        QVERIFY2(gone[u"problem"_s].toString().startsWith(u"cannot be read ("), qPrintable(json.out));
        QVERIFY(!files[3].toObject().contains(u"problem"_s));
#endif
    }

    // A settings file in a folder every user may write to is passed over, noted once on stderr;
    // one too large, or holding a value QSettings could not decode, is said as a mistake (exit 2)
    // or read as text.
    void untrustedAndOversizedSettingsFiles()
    {
#ifndef Q_OS_UNIX
        QSKIP("every settings file is trusted on Windows");
#else
        QTemporaryDir dir;
        writeFile(dir, u".vellumark.ini"_s, "[rules]\nmissing-slash=warning\n");
        QVERIFY(QDir(dir.path()).mkpath(u"shared"_s));
        // 0x7777 sets read, write and execute for owner, user, group and other in QFileDevice's
        // flags, making the folder writable by every user.
        QVERIFY(QFile::setPermissions(dir.filePath(u"shared"_s), QFileDevice::Permissions(0x7777)));
        const QString ignored = writeFile(dir, u"shared/.vellumark.ini"_s, "[rules]\nmissing-slash=off\n");
        const QString first = writeFile(dir, u"shared/a.htm"_s, "{dede:field.title}\n");
        const QString second = writeFile(dir, u"shared/b.htm"_s, "{dede:field.title}\n");
        // Both files share the ignored settings file, yet the note is written once. The settings
        // above apply instead, turning missing-slash into a warning: exit 0 and two warnings.
        const Run shared = run({u"check"_s, first, second});
        QCOMPARE(shared.exitCode, 0); // the warning of the trusted file above
        QCOMPARE(shared.err, u"vellumark check: note: %1 is ignored: it lies in %2, a folder every user may write to\n"_s
                                 .arg(ignored, dir.filePath(u"shared"_s)));
        QCOMPARE(shared.out.count(u": warning: "_s), 2);

        QByteArray large = "[rules]\nmissing-slash=off\n";
        // kLargestSettingsFile semicolons on top of the two lines push the file past the limit
        // named in the message.
        large += QByteArray(kLargestSettingsFile, ';');
        writeFile(dir, u".vellumark.ini"_s, large);
        const QString top = writeFile(dir, u"top.htm"_s, "{dede:field.title}\n");
        const Run oversized = run({u"check"_s, top});
        QCOMPARE(oversized.exitCode, 2);
        QCOMPARE(oversized.err, u"vellumark check: %1: is larger than 1048576 bytes\n"_s.arg(dir.filePath(u".vellumark.ini"_s)));
#endif
    }

    // Each file with the settings of the nearest .vellumark.ini above it.
    void settingsFiles()
    {
        QTemporaryDir dir;
        writeFile(dir, u".vellumark.ini"_s, "[rules]\nmissing-slash=warning\n");
        QVERIFY(QDir(dir.path()).mkpath(u"gbk"_s));
        // The nearest file replaces the one above rather than merging with it, so
        // missing-slash=warning from the top does not reach gbk/inner.htm.
        writeFile(dir, u"gbk/.vellumark.ini"_s, "[site]\ncharset=gbk\n[rules]\nquote-in-value=off\n");
        const QString top = writeFile(dir, u"top.htm"_s, kTemplate.toUtf8());
        const QString inner = writeFile(dir, u"gbk/inner.htm"_s, gbk(kTemplate));

        const Run topRun = run({u"check"_s, top});
        QCOMPARE(topRun.exitCode, 1); // quote-in-value is still an error
        QVERIFY2(topRun.out.contains(u":5:1: warning: "_s), qPrintable(topRun.out));

        const Run innerRun = run({u"check"_s, inner});
        // Only the nearest file counts: missing-slash is an error again, quote-in-value is off.
        QCOMPARE(innerRun.exitCode, 1);
        const QStringList innerLines = innerRun.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(innerLines.size(), 1);
        QVERIFY2(innerLines[0].startsWith(inner + u":5:1: error: "_s), qPrintable(innerRun.out));

        // The settings' charset is how a file is read unless --encoding says otherwise.
        writeFile(dir, u"gbk/.vellumark.ini"_s, "[site]\ncharset=utf-8\n");
        const Run wrongCharset = run({u"check"_s, inner});
        // The settings now say UTF-8 while the bytes are GBK, so reading fails and the exit code
        // is 2.
        QCOMPARE(wrongCharset.exitCode, 2);
        QVERIFY2(wrongCharset.err.contains(u"not valid in the encoding"_s), qPrintable(wrongCharset.err));
        // --encoding overrides the settings' charset, and the file is read and checked again.
        QCOMPARE(run({u"check"_s, u"--encoding=gbk"_s, inner}).exitCode, 1);

        // A mistake in a settings file is named once, and the check cannot pass.
        writeFile(dir, u"gbk/.vellumark.ini"_s, "[rules]\nmissing-slsh=off\n");
        writeFile(dir, u"gbk/clean.htm"_s, "{dede:field.title/}");
        // The folder holds two templates under the faulty settings file, and the exact standard
        // error shows the mistake named only once.
        const Run mistaken = run({u"check"_s, dir.filePath(u"gbk"_s)});
        QCOMPARE(mistaken.exitCode, 2);
        QCOMPARE(mistaken.err, u"vellumark check: "_s + dir.filePath(u"gbk/.vellumark.ini"_s)
                                   + u": [rules] has no rule \"missing-slsh\"; did you mean \"missing-slash\"?\n"_s);
    }

    // Comments in the template switch rules off, and a comment naming no rule is reported.
    void inlineComments()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"index.htm"_s,
                                       "<!-- vellumark-disable-next-line missing-slash -->\n{dede:field.description}\n"
                                       "<!-- vellumark-disable-next-line missing-slsh -->\n{dede:field.description}\n");
        const Run result = run({u"check"_s, path});
        QCOMPARE(result.exitCode, 1);
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(path + u":3:1: warning: "_s) && lines[0].endsWith(u"[unknown-rule-in-comment]"),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(path + u":4:1: error: "_s) && lines[1].endsWith(u"[missing-slash]"),
                 qPrintable(lines[1]));
    }

    // --fix writes the fixed text over the file in the file's own encoding, byte order mark and
    // line ends, with its permissions, then reports what is left.
    void fixInPlace_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("settings"); // .vellumark.ini beside the file, if any
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // FILE for the file's name
        QTest::addColumn<QString>("err");
        const QString twoFixed = u"vellumark check: fixed 2 findings in 1 file\n"_s;
        const QByteArray mark = "\xEF\xBB\xBF";
        QTest::newRow("UTF-8, CR LF") << kFixable.toUtf8() << QByteArray() << kFixed.toUtf8() << 0 << kLeft << twoFixed;
        QTest::newRow("UTF-8 with a byte order mark")
            << mark + kFixable.toUtf8() << QByteArray() << mark + kFixed.toUtf8() << 0 << kLeft << twoFixed;
        QTest::newRow("GBK") << gbk(kFixable) << QByteArray() << gbk(kFixed) << 0 << kLeft << twoFixed;
        // The settings name GBK, and a lone CR must survive as the line end.
        QTest::newRow("GBK named by the settings, lone CR")
            << gbk(QString(kFixable).replace(u"\r\n"_s, u"\r"_s)) << QByteArray("[site]\ncharset=gbk\n")
            << gbk(QString(kFixed).replace(u"\r\n"_s, u"\r"_s)) << 0 << kLeft << twoFixed;
        // With global-dollar off, only the slash is made, so the expected text puts "$" back into
        // kFixed.
        QTest::newRow("LF, a rule switched off")
            << QString(kFixable).replace(u"\r\n"_s, u"\n"_s).toUtf8()
            << QByteArray("[rules]\nglobal-dollar=off\n")
            << QString(kFixed).replace(u"\r\n"_s, u"\n"_s).replace(u"cfg_"_s, u"$cfg_"_s).toUtf8() << 0 << kLeft
            << u"vellumark check: fixed 1 finding in 1 file\n"_s;
        // A settings mistake stops every write. All three findings are printed as text: 1:21 is
        // the "$" after "<title>{dede:global." (20 characters), and 2:7 the "{" after "<p>新闻：" (6
        // characters). The exit code is 2.
        QTest::newRow("a settings file with a mistake: nothing fixed")
            << kFixable.toUtf8() << QByteArray("[rules]\nglobal-dolar=off\n") << kFixable.toUtf8() << 2
            << u"FILE:1:21: warning: {dede:global.$cfg_webname/} 的全局变量名 \"$cfg_webname\" 不该带 $，应写 "
               u"\"cfg_webname\" [global-dollar]\n"
               u"FILE:2:7: error: {dede:field.description} 没有以 /} 结尾，也没有 {/dede:field.description}：DedeCMS "
               u"读到这里报错并停止解析，它和其后的全部内容原样出现在页面上 [missing-slash]\n"_s + kLeft
            << u"vellumark check: SETTINGS: [rules] has no rule \"global-dolar\"; did you mean \"global-dollar\"?\n"
               u"vellumark check: fixed 0 findings in 0 files\n"_s;
    }

    void fixInPlace()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, after);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString settingsFile = dir.filePath(u".vellumark.ini"_s);
        if (!settings.isEmpty())
            writeFile(dir, u".vellumark.ini"_s, settings);
        const QString path = writeFile(dir, u"index.htm"_s, before);
        // An unusual mode (read-write owner, read group) lets the comparison show that rewriting
        // keeps the file's permissions.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const QFileDevice::Permissions permissions = QFile::permissions(path);
        const Run result = run({u"check"_s, u"--fix"_s, path});
        QCOMPARE(readFile(path), after);
        QCOMPARE(QFile::permissions(path), permissions);
        QCOMPARE(result.out, QString(out).replace(u"FILE"_s, path));
        QCOMPARE(result.err, QString(err).replace(u"SETTINGS"_s, settingsFile));
        QCOMPARE(result.exitCode, exitCode);
    }

    // A file with nothing to fix, or only fixes switched off, is not written at all.
    void fixLeavesUntouchedFiles()
    {
        QTemporaryDir dir;
        const QString clean = writeFile(dir, u"clean.htm"_s, "<p>{dede:field.title/}</p>\n");
        const QString disabled = writeFile(dir, u"disabled.htm"_s,
                                           "<!-- vellumark-disable-next-line missing-slash -->\n{dede:field.title}\n");
        // The modification time is moved two days back, so an unchanged time afterwards proves
        // neither file was rewritten. ReadWrite opening is needed for setFileTime.
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
        for (const QString &path : {clean, disabled}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        const Run result = run({u"check"_s, u"--fix"_s, dir.path()});
        QCOMPARE(result.exitCode, 0);
        // Nothing is printed: one file is clean, and the other's only finding is switched off by
        // its comment.
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, u"vellumark check: fixed 0 findings in 0 files\n"_s);
        for (const QString &path : {clean, disabled})
            QCOMPARE(QFileInfo(path).lastModified(), old);
    }

    // A file that cannot be written over is left whole, with nothing left beside it; its findings
    // are those of the text as it is.
    void fixThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnlyFolder");
        // The new file is written beside the old one, under a longer name than the system allows.
        QTest::newRow("a name too long for a file beside it") << QString(250, u'a') + u".htm"_s << false;
        QTest::newRow("a folder that cannot be written") << u"index.htm"_s << true;
    }

    void fixThatCannotBeWritten()
    {
        QFETCH(QString, name);
        QFETCH(bool, readOnlyFolder);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"site"_s));
        const QString folder = dir.filePath(u"site"_s);
        const QString path = writeFile(dir, u"site/"_s + name, "{dede:field.title}");
        const QFileDevice::Permissions writable = QFile::permissions(folder);
        if (readOnlyFolder) {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // If a write into the read-only folder still succeeds, as it does for root, the row
            // cannot test anything. The folder's permissions are restored before skipping.
            if (QFile probe(folder + u"/probe"_s); probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(folder, writable);
                QSKIP("this user writes into folders without write permission");
            }
        }
        const Run result = run({u"check"_s, u"--fix"_s, path});
        // Permissions are restored before the comparisons, so the temporary folder can be removed
        // even when one fails.
        QFile::setPermissions(folder, writable);
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(readFile(path), QByteArray("{dede:field.title}"));
        // Only the original file remains: no half-written file is left behind.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{name});
        QVERIFY2(result.err.startsWith(u"vellumark check: "_s + path + u": cannot be written ("_s), qPrintable(result.err));
        QVERIFY2(result.err.endsWith(u")\nvellumark check: fixed 0 findings in 0 files\n"_s), qPrintable(result.err));
        // The findings are those of the unchanged text, so the missing slash is still reported.
        QVERIFY2(result.out.startsWith(path + u":1:1: error: "_s) && result.out.endsWith(u"[missing-slash]\n"_s),
                 qPrintable(result.out));
    }

    // A finding's suggestion (another name) is shown in JSON as a fix is, under "suggestion",
    // and --fix does not make it.
    void suggestionsAreNotFixed()
    {
        QTemporaryDir dir;
        const QByteArray text = "{dede:types row='3'}[field:typename/]{/dede:types}\n";
        const QString path = writeFile(dir, u"index.htm"_s, text);
        const Run json = run({u"check"_s, u"--format=json"_s, path});
        QCOMPARE(json.exitCode, 0);
        // Keys are written in alphabetical order. The two edits rename both "types": columns 7 to
        // 12 follow the 6 characters of "{dede:", and 45 to 50 follow the 44 characters before
        // "types" in the closing tag. The end columns fall just past the word.
        QCOMPARE(json.out,
                 u"{\n    \"files\": [\n        {\n            \"file\": \"%1\",\n            \"findings\": [\n"
                 u"                {\n                    \"column\": 7,\n                    \"line\": 1,\n"
                 u"                    \"message\": \"DedeCMS 没有 types 标签，它连同内容在页面上什么也不显示；是不是 type？\",\n"
                 u"                    \"rule\": \"unknown-tag\",\n                    \"severity\": \"warning\",\n"
                 u"                    \"suggestion\": [\n"
                 u"                        {\n                            \"column\": 7,\n                            \"endColumn\": 12,\n"
                 u"                            \"endLine\": 1,\n                            \"line\": 1,\n"
                 u"                            \"text\": \"type\"\n                        },\n"
                 u"                        {\n                            \"column\": 45,\n                            \"endColumn\": 50,\n"
                 u"                            \"endLine\": 1,\n                            \"line\": 1,\n"
                 u"                            \"text\": \"type\"\n                        }\n"
                 u"                    ]\n                }\n            ]\n        }\n    ]\n}\n"_s.arg(path));
        const Run fixed = run({u"check"_s, u"--fix"_s, path});
        QCOMPARE(fixed.exitCode, 0);
        QCOMPARE(fixed.out, path + u":1:7: warning: DedeCMS 没有 types 标签，它连同内容在页面上什么也不显示；是不是 type？ [unknown-tag]\n"_s);
        QCOMPARE(fixed.err, u"vellumark check: fixed 0 findings in 0 files\n"_s);
        // The suggestion is only a warning, so the exit code is 0, and the file's bytes are
        // unchanged.
        QCOMPARE(readFile(path), text);
    }

    // In JSON, a file whose fixes could not be written says why beside its findings.
    void fixProblemInJson()
    {
        QTemporaryDir dir;
        // The 250-character name leaves no room for the longer name of the file written beside it,
        // so writing fails.
        const QString path = writeFile(dir, QString(250, u'a') + u".htm"_s, "{dede:global.$x/}");
        const Run result = run({u"check"_s, u"--fix"_s, u"--format=json"_s, path});
        QCOMPARE(result.exitCode, 2);
        const QJsonObject file = QJsonDocument::fromJson(result.out.toUtf8()).object()[u"files"_s][0].toObject();
        QCOMPARE(file[u"findings"_s].toArray().size(), 1);
        // The fix deletes one character: the "$" at column 14 after "{dede:global.", ending at 15,
        // with empty text.
        QCOMPARE(file[u"findings"_s][0][u"fix"_s].toArray(),
                 (QJsonArray{QJsonObject{{u"line"_s, 1}, {u"column"_s, 14}, {u"endLine"_s, 1}, {u"endColumn"_s, 15},
                                         {u"text"_s, QString()}}}));
        QVERIFY2(file[u"problem"_s].toString().startsWith(u"cannot be written ("), qPrintable(result.out));
    }

    // --fix --diff shows what --fix would change as "diff -u" does, on standard output, and
    // writes nothing; the findings that would be left go to standard error, and the exit code is
    // the one --fix would give.
    void fixDiff_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("out"); // FILE for the file's name
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("CR LF, two lines changed, one hunk")
            << kFixable.toUtf8()
            << u"--- FILE\n+++ FILE\n@@ -1,3 +1,3 @@\n"
               u"-<title>{dede:global.$cfg_webname/}</title>\r\n"
               u"-<p>新闻：{dede:field.description}</p>\r\n"
               u"+<title>{dede:global.cfg_webname/}</title>\r\n"
               u"+<p>新闻：{dede:field.description/}</p>\r\n"
               u" {dede:list row='10'}[field:title/]{/dede:list}\r\n"_s
            << kLeft + u"vellumark check: would fix 2 findings in 1 file; nothing written\n"_s << 0;
        QTest::newRow("two hunks, no line end at the end")
            << "<html>\n<title>{dede:global.$cfg_webname/}</title>\n<p>a</p>\n<p>b</p>\n<p>c</p>\n<p>d</p>\n<p>e</p>\n"
               "<p>f</p>\n<p>g</p>\n{dede:field.description}"_ba
            << u"--- FILE\n+++ FILE\n@@ -1,5 +1,5 @@\n <html>\n"
               u"-<title>{dede:global.$cfg_webname/}</title>\n+<title>{dede:global.cfg_webname/}</title>\n"
               u" <p>a</p>\n <p>b</p>\n <p>c</p>\n"
               u"@@ -7,4 +7,4 @@\n <p>e</p>\n <p>f</p>\n <p>g</p>\n"
               u"-{dede:field.description}\n\\ No newline at end of file\n"
               u"+{dede:field.description/}\n\\ No newline at end of file\n"_s
            << u"vellumark check: would fix 2 findings in 1 file; nothing written\n"_s << 0;
        // No fix applies, so no diff is written, and the error at 1:34 (the quote after "it")
        // remains. The exit code is 1.
        QTest::newRow("nothing to fix, an error left")
            << "{dede:arclist row='5' keyword='it's'}[field:title/]{/dede:arclist}\n"_ba << QString()
            << u"FILE:1:34: error: "_s << 1;
    }

    void fixDiff()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"index.htm"_s, before);
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        const Run result = run({u"check"_s, u"--fix"_s, u"--diff"_s, path});
        QCOMPARE(result.out, QString(out).replace(u"FILE"_s, path));
        // With findings left, standard error starts with them and ends with the summary; otherwise
        // the summary alone is compared.
        if (exitCode == 1)
            QVERIFY2(result.err.startsWith(QString(err).replace(u"FILE"_s, path))
                         && result.err.endsWith(u"\nvellumark check: would fix 0 findings in 0 files; nothing written\n"_s),
                     qPrintable(result.err));
        else
            QCOMPARE(result.err, QString(err).replace(u"FILE"_s, path));
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(readFile(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), old);
        // No file besides index.htm was created, so the diff mode writes no temporary file either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{u"index.htm"_s});
        // --diff alone is the same.
        const Run alone = run({u"check"_s, u"--diff"_s, path});
        QCOMPARE(alone.out, result.out);
        QCOMPARE(alone.exitCode, exitCode);
    }

    // The diff, applied by patch to the old text, gives the new one: random texts of few
    // different lines (so that many match), random edits, with and without a last line end; and
    // a change too large for the shortest script, shown as one block.
    void diffAppliedByPatch()
    {
        const QString patch = QStandardPaths::findExecutable(u"patch"_s);
        if (patch.isEmpty())
            QSKIP("patch is not installed");
        // A fixed seed makes every run produce the same 60 rounds.
        QRandomGenerator random(20261214);
        // Each number becomes a line "line N". lastEnd decides whether the last line keeps its
        // "\n".
        const auto text = [&](const QList<int> &lines, bool lastEnd) {
            QByteArray bytes;
            for (qsizetype index = 0; index < lines.size(); ++index)
                bytes += "line " + QByteArray::number(lines[index]) + (index + 1 < lines.size() || lastEnd ? "\n" : "");
            return bytes;
        };
        QTemporaryDir dir;
        for (int round = 0; round < 60; ++round) {
            QList<int> a;
            // Up to 39 lines drawn from six values, so many lines repeat and the diff has many
            // equal lines to choose between.
            const int size = random.bounded(0, 40);
            for (int index = 0; index < size; ++index)
                a.append(random.bounded(0, 6));
            QList<int> b = a;
            for (int edit = random.bounded(1, 6); edit > 0; --edit) {
                // bounded needs a range that is not empty, so an empty b takes position 0. Removal
                // and replacement below are skipped when b is empty.
                const int at = b.isEmpty() ? 0 : random.bounded(0, int(b.size()));
                switch (random.bounded(0, 3)) {
                case 0:
                    b.insert(at, random.bounded(0, 8));
                    break;
                case 1:
                    if (!b.isEmpty())
                        b.remove(at);
                    break;
                default:
                    if (!b.isEmpty())
                        b[at] = random.bounded(0, 8);
                }
            }
            if (round == 59) { // past kMaxDiffEdits
                a.clear();
                b.clear();
                // Every even index is replaced by a distinct negative value while odd ones stay.
                // Half of the 3 × kMaxDiffEdits lines change, each needing a deletion and an
                // insertion, which exceeds kMaxDiffEdits edits.
                for (int index = 0; index < 3 * kMaxDiffEdits; ++index) {
                    a.append(index);
                    b.append(index % 2 ? index : -index - 1);
                }
            }
            // Each text ends with a line end three times in four.
            const QByteArray before = text(a, random.bounded(0, 4) > 0);
            const QByteArray after = text(b, random.bounded(0, 4) > 0);
            const QByteArray diff = UnifiedDiff("f.txt", before, after);
            // UnifiedDiff returns nothing exactly when the two texts are equal; only differing
            // pairs go on to patch.
            QCOMPARE(diff.isEmpty(), before == after);
            if (diff.isEmpty())
                continue;
            QVERIFY2(diff.startsWith("--- f.txt\n+++ f.txt\n@@ -"), diff.constData());
            QFile::remove(dir.filePath(u"f.txt"_s));
            writeFile(dir, u"f.txt"_s, before);
            writeFile(dir, u"f.diff"_s, diff);
            QProcess process;
            process.setWorkingDirectory(dir.path());
            process.setStandardInputFile(dir.filePath(u"f.diff"_s));
            // patch reads the diff from standard input and applies it to f.txt in the temporary
            // folder. -s keeps it quiet unless something goes wrong.
            process.start(patch, {u"-s"_s, u"f.txt"_s});
            QVERIFY(process.waitForFinished());
            // On failure, the message shows the diff followed by what patch printed.
            QVERIFY2(process.exitCode() == 0, (diff + process.readAllStandardOutput()).constData());
            QVERIFY2(readFile(dir.filePath(u"f.txt"_s)) == after, diff.constData());
        }
    }

#ifdef Q_OS_UNIX
    // --fix does not write what it cannot write whole and as it was: a file its mode makes
    // read-only, one with a second name, a link; the file is left as it was and says why.
    void fixRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only, whoever runs it") << u"0444"_s << u"is read-only (mode 0444); not written"_s;
        QTest::newRow("a second name") << u"link"_s << u"has 2 names (hard links); not written"_s;
        QTest::newRow("a symbolic link")
            << u"symlink"_s << u"is a symbolic link, which --fix does not write through (name the file it leads to); not checked"_s;
    }

    void fixRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QByteArray before = "{dede:field.title}\n";
        const QString target = writeFile(dir, u"target.htm"_s, before);
        QString path = dir.filePath(u"index.htm"_s);
        if (kind == u"0444") {
            path = target;
            // Mode 0444 makes the file read-only for everyone, including its owner.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        } else if (kind == u"link") {
            QVERIFY(QFile::link(target, path) && QFile::remove(path)); // the name, free again
            // The hard link gives target.htm a second name, so its link count is 2.
            QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
        } else {
            QVERIFY(QFile::link(target, path));
        }
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
        // The target's mode is recorded before the run, to show that refusing does not change it
        // either.
        const mode_t mode = status.st_mode;
        const Run result = run({u"check"_s, u"--fix"_s, path});
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(readFile(target), before);
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
        QCOMPARE(status.st_mode, mode);
        QCOMPARE(QFileInfo(path).isSymLink(), kind == u"symlink");
        if (kind == u"symlink") {
            // A symbolic link is not checked at all under --fix, so no findings are printed; in
            // the other cases the file is checked but not written.
            QCOMPARE(result.out, QString());
        } else {
            QVERIFY2(result.out.startsWith(path + u":1:1: error: "_s), qPrintable(result.out));
        }
        QCOMPARE(result.err, u"vellumark check: "_s + path + u": "_s + message
                                 + u"\nvellumark check: fixed 0 findings in 0 files\n"_s);
    }

    // Root fixing another user's file leaves it theirs, with its group and setgid bit.
    void fixKeepsOwner()
    {
        // Handing the file to another user needs root, so other users skip this test.
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"index.htm"_s, "{dede:field.title}\n");
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        // 02640 is the setgid bit with read-write for the owner and read for the group. The mask
        // below keeps these special bits in the comparison.
        QCOMPARE(::chmod(name.constData(), 02640), 0);
        const Run result = run({u"check"_s, u"--fix"_s, path});
        QCOMPARE(result.err, u"vellumark check: fixed 1 finding in 1 file\n"_s);
        QCOMPARE(readFile(path), "{dede:field.title/}\n"_ba);
        struct stat status = {};
        QCOMPARE(::stat(name.constData(), &status), 0);
        QCOMPARE(status.st_uid, uid_t(65534));
        QCOMPARE(status.st_gid, gid_t(65534));
        QCOMPARE(status.st_mode & 07777, mode_t(02640));
    }

    // A link to a folder is followed by the check, not by --fix: whoever can write into the
    // site must not lead a fix run elsewhere. It is said, so that nothing goes unchecked unsaid.
    void fixDoesNotFollowFolderLinks()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"site"_s) && QDir(dir.path()).mkpath(u"elsewhere"_s));
        const QByteArray faulty = "{dede:field.title}\n";
        const QString inside = writeFile(dir, u"site/index.htm"_s, faulty);
        const QString outside = writeFile(dir, u"elsewhere/other.htm"_s, faulty);
        const QString link = dir.filePath(u"site/linked"_s);
        QVERIFY(QFile::link(dir.filePath(u"elsewhere"_s), link));
        const Run checked = run({u"check"_s, dir.filePath(u"site"_s)});
        QCOMPARE(checked.exitCode, 1);
        // Without --fix, the check goes through the link, and the finding is shown under the
        // link's path.
        QVERIFY2(checked.out.contains(link + u"/other.htm:1:1: error: "_s), qPrintable(checked.out));
        const Run fixed = run({u"check"_s, u"--fix"_s, dir.filePath(u"site"_s)});
        // With --fix, the link is refused with exit 2. The file inside the site is fixed and
        // nothing remains to print, while the file reached through the link keeps its bytes.
        QCOMPARE(fixed.exitCode, 2);
        QCOMPARE(fixed.out, QString());
        QCOMPARE(fixed.err, u"vellumark check: "_s + link
                                + u": is a symbolic link to a folder, which --fix does not follow; not checked\n"
                                  u"vellumark check: fixed 1 finding in 1 file\n"_s);
        QCOMPARE(readFile(inside), "{dede:field.title/}\n"_ba);
        QCOMPARE(readFile(outside), faulty);
    }

    // A folder deeper than the system's longest path is not passed over in silence.
    void pathTooLong_data()
    {
        QTest::addColumn<bool>("fix");
        QTest::newRow("check") << false;
        QTest::newRow("check --fix") << true;
    }

    void pathTooLong()
    {
        QFETCH(bool, fix);
        QTemporaryDir dir;
        // Made a folder at a time from the one above, as no path may name the deepest.
        const QByteArray part(200, 'd');
        QByteArray deep = QFile::encodeName(dir.path());
        // Each 200-byte folder is made and opened relative to the descriptor of the one above. The
        // previous descriptor is closed, so only one stays open at a time.
        int folder = ::open(deep.constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(folder >= 0);
        QByteArray tooLong;
        while (deep.size() < 4500) {
            QCOMPARE(::mkdirat(folder, part.constData(), 0755), 0);
            const int next = ::openat(folder, part.constData(), O_RDONLY | O_DIRECTORY);
            ::close(folder);
            QVERIFY(next >= 0);
            folder = next;
            deep += '/' + part;
            // tooLong records the first path of at least 4,096 bytes, the one the message must
            // name.
            if (tooLong.isEmpty() && deep.size() >= 4096)
                tooLong = deep;
        }
        const int file = ::openat(folder, "index.htm", O_WRONLY | O_CREAT, 0644);
        QVERIFY(file >= 0);
        ::close(file);
        ::close(folder);
        const Run result = run(fix ? QStringList{u"check"_s, u"--fix"_s, dir.path()} : QStringList{u"check"_s, dir.path()});
        // The tree is removed with rm before any comparison, so a failed check does not leave it
        // behind. Whether removal worked is compared last.
        const QString removed = QProcess::execute(u"rm"_s, {u"-rf"_s, dir.filePath(QString::fromLatin1(part))}) == 0
            ? QString() : u"left behind"_s;
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        // Nothing below the too-long folder is read. With --fix, the summary follows the message.
        QCOMPARE(result.err, u"vellumark check: "_s + QFile::decodeName(tooLong) + u": cannot be read (File name too long)\n"_s
                                 + (fix ? u"vellumark check: fixed 0 findings in 0 files\n"_s : QString()));
        QCOMPARE(removed, QString());
    }
#endif

    // A file name's control characters never reach the terminal as they are: escaped in the
    // findings and the messages; in JSON, JSON's escapes.
    void controlCharactersInNames()
    {
        QTemporaryDir dir;
        // The name holds ESC, BEL and U+009B, the single-character form of the escape sequence
        // start.
        const QString name = u"\x1b]0;title\x07\x1b[31mred\u009b.htm"_s;
        // Each control byte is shown as \xNN. U+009B appears as its two UTF-8 bytes, \xc2\x9b.
        const QString shown = dir.path() + u"/\\x1b]0;title\\x07\\x1b[31mred\\xc2\\x9b.htm"_s;
        const QString path = writeFile(dir, name, "{dede:field.title}\n");
        const Run text = run({u"check"_s, path});
        QCOMPARE(text.exitCode, 1);
        QVERIFY2(text.out.startsWith(shown + u":1:1: error: "_s), qPrintable(text.out));
        const Run missing = run({u"check"_s, path + u"x"_s});
        // The name in an error message is escaped the same way as in findings.
        QCOMPARE(missing.err, u"vellumark check: "_s + shown + u"x: cannot be read (No such file or directory)\n"_s);
        const Run json = run({u"check"_s, u"--format=json"_s, path});
        QVERIFY2(json.out.contains(u"\"file\": \""_s + dir.path() + u"/\\u001b]0;title\\u0007\\u001b[31mred\u009b.htm\""_s),
                 qPrintable(json.out));
        // Valid GBK bytes that are not UTF-8 are shown unchanged.
        QCOMPARE(ShownName("plain/\xd0\xc2\xce\xc5.htm"_ba), "plain/\xd0\xc2\xce\xc5.htm"_ba); // GBK bytes: as they are
        // Not UTF-8 (D0 7F): C2 9B is a GBK character here, DEL is escaped still.
        QCOMPARE(ShownName("gbk\xc2\x9b\xd0\x7f.htm"_ba), "gbk\xc2\x9b\xd0\\x7f.htm"_ba);
    }

    void mistakesAndUnreadableFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Each row is a command-line mistake or a path that cannot be read, and each must give
        // exit 2 with something on standard error.
        QTest::newRow("no file") << QStringList{u"check"_s} << 2;
        QTest::newRow("unknown option") << QStringList{u"check"_s, u"--fast"_s, u"x"_s} << 2;
        QTest::newRow("unknown encoding") << QStringList{u"check"_s, u"--encoding=big5"_s, u"x"_s} << 2;
        QTest::newRow("no such file") << QStringList{u"check"_s, u"/nonexistent/index.htm"_s} << 2;
        QTest::newRow("--fix with a value") << QStringList{u"check"_s, u"--fix=yes"_s, u"x"_s} << 2;
        QTest::newRow("--diff with a value") << QStringList{u"check"_s, u"--diff=yes"_s, u"x"_s} << 2;
        // --diff and --fix refuse standard input mixed with a named file.
        QTest::newRow("--diff on standard input and a file") << QStringList{u"check"_s, u"--diff"_s, u"-"_s, u"x"_s} << 2;
        QTest::newRow("--fix on standard input and a file") << QStringList{u"check"_s, u"--fix"_s, u"-"_s, u"x"_s} << 2;
    }

    void mistakesAndUnreadableFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(!result.err.isEmpty());
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        // An empty encoding lets DecodeTemplate detect UTF-8 or GBK from the bytes.
        QTest::addColumn<QString>("text"); // null: not valid in that encoding
        QTest::newRow("UTF-8 found out") << u"新闻"_s.toUtf8() << QString() << u"新闻"_s;
        QTest::newRow("GBK found out") << gbk(u"新闻"_s) << QString() << u"新闻"_s;
        // UTF-8 bytes named as GBK decode without failing but give other characters, so only the
        // start of the text is compared.
        QTest::newRow("GBK named, UTF-8 bytes") << u"新闻"_s.toUtf8() << u"gbk"_s << u"鏂"_s;
        QTest::newRow("UTF-8 named, GBK bytes") << gbk(u"新闻"_s) << u"utf-8"_s << QString();
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        // DecodeTemplate returns no value when the bytes are not valid in the encoding named.
        const std::optional<QString> decoded = DecodeTemplate(bytes, encoding);
        if (text.isNull()) {
            QVERIFY(!decoded);
        } else {
            QVERIFY(decoded);
            QVERIFY2(decoded->startsWith(text), qPrintable(*decoded));
        }
    }
};

// No application object is created; the tests call the command's code through run() and the
// helpers directly.
QTEST_APPLESS_MAIN(CheckCommandTest)
#include "tst_checkcommand.moc"
