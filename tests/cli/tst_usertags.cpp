// The user's own tags: the file that keeps them, and "vellumark snippet" writing them as their
// builder writes them for the values kept.
#include "cli/CommandLine.h"
#include "core/UserTags.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// What the command wrote on stdout, and its exit code.
std::pair<int, QString> run(const QStringList &arguments)
{
    QBuffer outDevice;
    QBuffer errDevice;
    outDevice.open(QIODevice::WriteOnly);
    errDevice.open(QIODevice::WriteOnly);
    int code = -1;
    {
        QTextStream out(&outDevice);
        QTextStream err(&errDevice);
        code = RunCommand(arguments, out, err);
    }
    return {code, QString::fromUtf8(outDevice.data())};
}

} // namespace

class UserTagsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The user's configuration folder is one of this test's own.
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()));
    }

    void cleanup() { QFile::remove(UserTagsPath()); }

    // Kept tags come back as kept, in order; a tag kept again under its name takes its place.
    void theFileKeepsThem()
    {
        const UserTag news{.name = u"首页 新闻块"_s,
                           .builder = u"arclist"_s,
                           .inputs = {{u"rows"_s, u"8"_s}, {u"template"_s, u"<li>[field:title/]</li>\r\n<li>x</li>"_s}},
                           .charset = HeaderBytes::Utf8};
        const UserTag bar{.name = u"nav"_s, .builder = u"channel"_s, .inputs = {}, .charset = HeaderBytes::Gbk};
        QVERIFY(KeepUserTag(UserTagsPath(), news));
        QVERIFY(KeepUserTag(UserTagsPath(), bar));
        QCOMPARE(ReadUserTags(UserTagsPath()), (QList<UserTag>{news, bar}));
        UserTag again = news;
        again.inputs = {{u"rows"_s, u"3"_s}};
        QVERIFY(KeepUserTag(UserTagsPath(), again));
        QCOMPARE(ReadUserTags(UserTagsPath()), (QList<UserTag>{again, bar}));
        QCOMPARE(UserTagId(again), u"my/首页 新闻块");
    }

    void aMissingFileHoldsNone()
    {
        QCOMPARE(ReadUserTags(m_home.filePath(u"nothing.ini"_s)), QList<UserTag>());
    }

    // "snippet --list" lists them after the catalogue; "snippet my/NAME" writes the builder's
    // text for the values kept, the site's charset included, as "vellumark tag" does.
    void theSnippetCommandWritesThem()
    {
        QVERIFY(KeepUserTag(UserTagsPath(), {.name = u"新闻块"_s,
                                             .builder = u"arclist"_s,
                                             .inputs = {{u"rows"_s, u"8"_s}, {u"style"_s, u"图片加标题"_s}},
                                             .charset = HeaderBytes::Utf8}));
        const auto [listed, list] = run({u"snippet"_s, u"--list"_s});
        QCOMPARE(listed, 0);
        QVERIFY2(list.endsWith(u"my/新闻块\t我的标签\t新闻块\n"), qPrintable(list.right(200)));
        const auto [written, text] = run({u"snippet"_s, u"my/新闻块"_s});
        QCOMPARE(written, 0);
        const auto [composed, expected]
            = run({u"tag"_s, u"arclist"_s, u"--rows"_s, u"8"_s, u"--style"_s, u"图片加标题"_s, u"--charset"_s, u"utf-8"_s});
        QCOMPARE(composed, 0);
        QVERIFY(expected.contains(u"row=8"));
        QCOMPARE(text, expected);
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(UserTagsTest)
#include "tst_usertags.moc"
