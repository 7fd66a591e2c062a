// "vellumark check" on small template files written for the test, in UTF-8 and in GBK: the
// findings at their lines and columns, as compilers print them, and the exit codes.
#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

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

    void mistakesAndUnreadableFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no file") << QStringList{u"check"_s} << 2;
        QTest::newRow("unknown option") << QStringList{u"check"_s, u"--fast"_s, u"x"_s} << 2;
        QTest::newRow("unknown encoding") << QStringList{u"check"_s, u"--encoding=big5"_s, u"x"_s} << 2;
        QTest::newRow("no such file") << QStringList{u"check"_s, u"/nonexistent/index.htm"_s} << 1;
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
