// "vellumark check" on small template files written for the test, in UTF-8 and in GBK: the
// findings at their lines and columns, as compilers print them, and the exit codes.
#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "core/TemplateChecker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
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

struct Run {
    int exitCode = 0;
    QString out;
    QString err;
};

Run run(const QStringList &arguments)
{
    Run result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.exitCode = RunCommand(arguments, out, err);
    out.flush();
    err.flush();
    return result;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qUtf8Printable(path));
    return path;
}

QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

} // namespace

class CheckCommandTest : public QObject {
    Q_OBJECT

private slots:
    void findingsAtTheirLines_data()
    {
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
        QCOMPARE(result.exitCode, 1);
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(path + u":3:37: error: keyword"_s), qPrintable(lines[0]));
        QVERIFY2(lines[0].endsWith(u"[quote-in-value]"), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(path + u":5:1: error: "_s), qPrintable(lines[1]));
        QVERIFY2(lines[1].endsWith(u"[missing-slash]"), qPrintable(lines[1]));
        QCOMPARE(result.err, QString());
    }

    void cleanFilesExitWithZero()
    {
        QTemporaryDir dir;
        const QString clean = writeFile(dir, u"clean.htm"_s, "<p>{dede:field.title/}</p>\n");
        const QString warned = writeFile(dir, u"warned.htm"_s, "{dede:global.$cfg_webname/}\n");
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
    }

    void jsonAsADocumentWritesIt()
    {
        QFETCH(QStringList, templates);
        QTemporaryDir dir;
        QStringList arguments = {u"check"_s, u"--format=json"_s};
        QJsonArray files;
        for (qsizetype index = 0; index < templates.size(); ++index) {
            const QString path = writeFile(dir, u"%1.htm"_s.arg(index), templates[index].toUtf8());
            arguments.append(path);
            QJsonArray findings;
            for (const Finding &finding : CheckTemplate(templates[index]))
                findings.append(QJsonObject{{u"line"_s, finding.line},
                                            {u"column"_s, finding.column},
                                            {u"severity"_s, SeverityName(finding.severity)},
                                            {u"rule"_s, finding.rule},
                                            {u"message"_s, finding.message}});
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
        if (kind == u"fifo") {
            path = dir.filePath(u"fifo"_s);
#ifdef Q_OS_UNIX
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        }
        const QString clean = writeFile(dir, u"clean.htm"_s, "{dede:field.title/}");
        const Run result = run({u"check"_s, path, clean});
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
        QTest::newRow("-h after --") << QStringList{u"--"_s, u"-h"_s} << 1 << u"-h:1:1: error: "_s << QString();
        QTest::newRow("--help after --") << QStringList{u"--"_s, u"--help"_s} << 1 << u"--help:1:1: error: "_s << QString();
        QTest::newRow("options before --")
            << QStringList{u"--encoding=utf-8"_s, u"--"_s, u"--format=json"_s} << 1
            << u"--format=json:1:1: error: "_s << QString();
        QTest::newRow("-h before --") << QStringList{u"-h"_s, u"--"_s, u"-h"_s} << 0 << u"Usage: "_s << QString();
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
        writeFile(dir, u"-h"_s, "{dede:field.description}\n");
        writeFile(dir, u"--help"_s, "{dede:field.description}\n");
        writeFile(dir, u"--format=json"_s, "{dede:field.description}\n");
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const Run result = run(QStringList{u"check"_s} + arguments);
        QDir::setCurrent(current);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.out.startsWith(out), qPrintable(result.out));
        QVERIFY2(out.isEmpty() || !result.out.isEmpty(), "nothing written");
        QCOMPARE(result.err, err);
    }

    void mistakesAndUnreadableFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no file") << QStringList{u"check"_s} << 2;
        QTest::newRow("unknown option") << QStringList{u"check"_s, u"--fast"_s, u"x"_s} << 2;
        QTest::newRow("unknown encoding") << QStringList{u"check"_s, u"--encoding=big5"_s, u"x"_s} << 2;
        QTest::newRow("no such file") << QStringList{u"check"_s, u"/nonexistent/index.htm"_s} << 2;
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
        QTest::addColumn<QString>("text"); // null: not valid in that encoding
        QTest::newRow("UTF-8 found out") << u"新闻"_s.toUtf8() << QString() << u"新闻"_s;
        QTest::newRow("GBK found out") << gbk(u"新闻"_s) << QString() << u"新闻"_s;
        QTest::newRow("GBK named, UTF-8 bytes") << u"新闻"_s.toUtf8() << u"gbk"_s << u"鏂"_s;
        QTest::newRow("UTF-8 named, GBK bytes") << gbk(u"新闻"_s) << u"utf-8"_s << QString();
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        const std::optional<QString> decoded = DecodeTemplate(bytes, encoding);
        if (text.isNull()) {
            QVERIFY(!decoded);
        } else {
            QVERIFY(decoded);
            QVERIFY2(decoded->startsWith(text), qPrintable(*decoded));
        }
    }
};

QTEST_APPLESS_MAIN(CheckCommandTest)
#include "tst_checkcommand.moc"
