// The user's own tags: the file that keeps them (never wiped: a file that cannot be read is set
// aside, and said), and "vellumark snippet" listing, writing and deleting them.
#include "cli/CommandLine.h"
#include "core/IniFile.h"
#include "core/UserTags.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// What the command wrote on stdout and stderr, and its exit code.
Run runAll(const QStringList &arguments)
{
    QBuffer outDevice;
    QBuffer errDevice;
    outDevice.open(QIODevice::WriteOnly);
    errDevice.open(QIODevice::WriteOnly);
    Run run;
    {
        QTextStream out(&outDevice);
        QTextStream err(&errDevice);
        run.code = RunCommand(arguments, out, err);
    }
    run.out = QString::fromUtf8(outDevice.data());
    run.err = QString::fromUtf8(errDevice.data());
    return run;
}

// The rows of "snippet --list" on the page 我的标签.
QStringList userRows(const QString &list)
{
    QStringList rows;
    for (const QString &row : list.split(u'\n')) {
        if (row.section(u'\t', 1, 1) == u"我的标签")
            rows.append(row);
    }
    return rows;
}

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

    void init() { QVERIFY(QDir().mkpath(QFileInfo(UserTagsPath()).absolutePath())); }

    void cleanup()
    {
        const QDir folder = QFileInfo(UserTagsPath()).absoluteDir();
        for (const QString &name : folder.entryList({u"my-tags.ini*"_s}, QDir::Files))
            QVERIFY(QFile::remove(folder.filePath(name)));
    }

    // Kept tags come back as kept, in order; a tag kept again under its name takes its place.
    void theFileKeepsThem()
    {
        const UserTag news{.name = u"首页 新闻块"_s,
                           .builder = u"arclist"_s,
                           .inputs = {{u"rows"_s, u"8"_s}, {u"template"_s, u"<li>[field:title/]</li>\r\n<li>x</li>"_s}},
                           .charset = HeaderBytes::Utf8};
        const UserTag bar{.name = u"nav"_s, .builder = u"channel"_s, .inputs = {}, .charset = HeaderBytes::Gbk};
        QCOMPARE(KeepUserTag(UserTagsPath(), news).problem, QString());
        QCOMPARE(KeepUserTag(UserTagsPath(), bar).problem, QString());
        QCOMPARE(ReadUserTags(UserTagsPath()).tags, (QList<UserTag>{news, bar}));
        UserTag again = news;
        again.inputs = {{u"rows"_s, u"3"_s}};
        QCOMPARE(KeepUserTag(UserTagsPath(), again).problem, QString());
        QCOMPARE(ReadUserTags(UserTagsPath()).tags, (QList<UserTag>{again, bar}));
        QCOMPARE(UserTagId(again), u"my/首页 新闻块");
        // As QSettings' beginWriteArray wrote them, sorted as it sorts.
        QCOMPARE(readAll(UserTagsPath()), "[tags]\n"
                                          "1\\builder=arclist\n"
                                          "1\\charset=utf-8\n"
                                          "1\\inputs\\rows=3\n"
                                          "1\\name=\xE9\xA6\x96\xE9\xA1\xB5 \xE6\x96\xB0\xE9\x97\xBB\xE5\x9D\x97\n"
                                          "2\\builder=channel\n"
                                          "2\\charset=gbk\n"
                                          "2\\name=nav\n"
                                          "size=2\n");
    }

    void aMissingFileHoldsNone()
    {
        const UserTagList none = ReadUserTags(m_home.filePath(u"nothing.ini"_s));
        QCOMPARE(none.tags, QList<UserTag>());
        QCOMPARE(none.problem, QString());
    }

    // A file over the limit is not read, said with its name (exit 2), and never written over:
    // keeping a tag sets it aside as it is, never over an earlier one, and says where.
    void aFileTooLargeIsKeptAside()
    {
        QByteArray large = "[tags]\n1\\builder=channel\n1\\name=old\nsize=1\n";
        large += QByteArray(kLargestUserTagsFile, ';');
        writeAll(UserTagsPath(), large);
        writeAll(UserTagsPath() + u".broken"_s, "an earlier one");
        const UserTagList read = ReadUserTags(UserTagsPath());
        QCOMPARE(read.tags, QList<UserTag>());
        QCOMPARE(read.problem, u"is larger than 16777216 bytes"_s);
        const Run list = runAll({u"snippet"_s, u"--list"_s});
        QCOMPARE(list.code, 2);
        QCOMPARE(list.err, u"vellumark snippet: %1: is larger than 16777216 bytes; the file is left as it is\n"_s.arg(UserTagsPath()));
        QCOMPARE(userRows(list.out), QStringList());
        const Run one = runAll({u"snippet"_s, u"my/old"_s});
        QCOMPARE(one.code, 2);
        QCOMPARE(one.err, list.err);
        QCOMPARE(readAll(UserTagsPath()), large);

        const UserTag fresh{.name = u"new"_s, .builder = u"channel"_s, .inputs = {}, .charset = HeaderBytes::Gbk};
        const IniUpdate kept = KeepUserTag(UserTagsPath(), fresh);
        QCOMPARE(kept.problem, QString());
        QCOMPARE(kept.setAside, UserTagsPath() + u".broken.1"_s);
        QCOMPARE(readAll(UserTagsPath() + u".broken.1"_s), large);
        QCOMPARE(readAll(UserTagsPath() + u".broken"_s), "an earlier one");
        QCOMPARE(ReadUserTags(UserTagsPath()).tags, QList<UserTag>{fresh});
    }

    // Deleting from a file that cannot be read leaves it as it is.
    void deletingFromAFileTooLargeChangesNothing()
    {
        const QByteArray large = "[tags]\n" + QByteArray(kLargestUserTagsFile, ';');
        writeAll(UserTagsPath(), large);
        const Run deleted = runAll({u"snippet"_s, u"--delete"_s, u"my/old"_s});
        QCOMPARE(deleted.code, 2);
        QCOMPARE(deleted.err, u"vellumark snippet: %1: is larger than 16777216 bytes; the file is left as it is\n"_s.arg(UserTagsPath()));
        QCOMPARE(DeleteUserTag(UserTagsPath(), u"old"_s).problem, u"is larger than 16777216 bytes"_s);
        QCOMPARE(readAll(UserTagsPath()), large);
        QVERIFY(!QFile::exists(UserTagsPath() + u".broken"_s));
    }

    // A value built to exhaust QSettings' decoder is a value like any other.
    void aNestedVariantIsText()
    {
        QByteArray bomb = "@Variant(";
        for (int level = 0; level < 30'000; ++level)
            bomb += "\\0\\0\\0\\t\\0\\0\\0\\x1";
        bomb += ")";
        writeAll(UserTagsPath(), "[tags]\n1\\builder=channel\n1\\name=deep\n1\\inputs\\row=" + bomb + "\nsize=1\n");
        const Run list = runAll({u"snippet"_s, u"--list"_s});
        QCOMPARE(list.code, 0);
        QCOMPARE(userRows(list.out), QStringList{u"my/deep\t我的标签\tdeep"_s});
        const QList<UserTag> tags = ReadUserTags(UserTagsPath()).tags;
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags.first().inputs.value(u"row"_s).size(), 9 + 30'000 * 8 + 1);
    }

    // A name's line breaks and TABs would break the rows: they are listed escaped, and the
    // escaped id names the tag.
    void namesOnOneRow()
    {
        const QStringList names{u"two\nlines"_s, u"a\ttab"_s, u"back\\slash"_s};
        for (const QString &name : names)
            QCOMPARE(KeepUserTag(UserTagsPath(), {.name = name, .builder = u"arclist"_s, .inputs = {{u"rows"_s, u"4"_s}},
                                                  .charset = HeaderBytes::Gbk})
                         .problem,
                     QString());
        const Run list = runAll({u"snippet"_s, u"--list"_s, u"--page"_s, u"我的标签"_s});
        QCOMPARE(list.code, 0);
        QCOMPARE(list.out, u"my/two\\nlines\t我的标签\ttwo\\nlines\n"
                           u"my/a\\ttab\t我的标签\ta\\ttab\n"
                           u"my/back\\\\slash\t我的标签\tback\\\\slash\n"_s);
        const auto [composed, expected] = run({u"tag"_s, u"arclist"_s, u"--rows"_s, u"4"_s, u"--charset"_s, u"gbk"_s});
        QCOMPARE(composed, 0);
        for (const QString &id : {u"my/two\\nlines"_s, u"my/two\nlines"_s, u"my/a\\ttab"_s, u"my/back\\\\slash"_s})
            QCOMPARE(run({u"snippet"_s, u"--lf"_s, id}), std::pair(0, QString(expected).replace(u"\r\n"_s, u"\n"_s)));
    }

    // 60,000 tags are read in one pass and listed, each once.
    void manyTags()
    {
        QByteArray file = "[tags]\n";
        constexpr int kCount = 60'000;
        for (int index = 1; index <= kCount; ++index) {
            const QByteArray number = QByteArray::number(index);
            file += number + "\\builder=channel\n" + number + "\\name=t" + number + "\n";
        }
        file += "size=" + QByteArray::number(kCount) + "\n";
        writeAll(UserTagsPath(), file);
        const Run list = runAll({u"snippet"_s, u"--list"_s, u"--page"_s, u"我的标签"_s});
        QCOMPARE(list.code, 0);
        const QStringList rows = userRows(list.out);
        QCOMPARE(rows.size(), kCount);
        QCOMPARE(rows.first(), u"my/t1\t我的标签\tt1"_s);
        QCOMPARE(rows.last(), u"my/t60000\t我的标签\tt60000"_s);
    }

    // "--delete my/NAME" deletes one; an unknown name is said, exit 2.
    void deleteOne()
    {
        const UserTag first{.name = u"一"_s, .builder = u"channel"_s, .inputs = {}, .charset = HeaderBytes::Gbk};
        const UserTag second{.name = u"二 块"_s, .builder = u"arclist"_s, .inputs = {{u"rows"_s, u"3"_s}}, .charset = HeaderBytes::Utf8};
        QCOMPARE(KeepUserTag(UserTagsPath(), first).problem, QString());
        QCOMPARE(KeepUserTag(UserTagsPath(), second).problem, QString());
        const Run deleted = runAll({u"snippet"_s, u"--delete"_s, u"my/一"_s});
        QCOMPARE(deleted.code, 0);
        QCOMPARE(deleted.err, QString());
        QCOMPARE(ReadUserTags(UserTagsPath()).tags, QList<UserTag>{second});
        const Run unknown = runAll({u"snippet"_s, u"--delete"_s, u"my/一"_s});
        QCOMPARE(unknown.code, 2);
        QCOMPARE(unknown.err, u"vellumark snippet: there is no tag \"my/一\"; \"vellumark snippet --list --page 我的标签\" lists them.\n"_s);
        const Run notMine = runAll({u"snippet"_s, u"--delete"_s, u"content/title"_s});
        QCOMPARE(notMine.code, 2);
        QCOMPARE(notMine.err, u"vellumark snippet: only the tags kept with \"保存为我的标签\" can be deleted: my/NAME, not "
                              u"\"content/title\"; see \"vellumark snippet --help\".\n"_s);
        QCOMPARE(ReadUserTags(UserTagsPath()).tags, QList<UserTag>{second});
        QVERIFY(runAll({u"snippet"_s, u"--help"_s}).out.contains(u"vellumark snippet --delete my/NAME"_s));
    }

    // Renamed in its place; a name taken or empty is refused.
    void renameOne()
    {
        const UserTag first{.name = u"a"_s, .builder = u"channel"_s, .inputs = {}, .charset = HeaderBytes::Gbk};
        const UserTag second{.name = u"b"_s, .builder = u"channel"_s, .inputs = {}, .charset = HeaderBytes::Utf8};
        QCOMPARE(KeepUserTag(UserTagsPath(), first).problem, QString());
        QCOMPARE(KeepUserTag(UserTagsPath(), second).problem, QString());
        QCOMPARE(RenameUserTag(UserTagsPath(), u"a"_s, u"b"_s).problem, u"has a tag named \"b\" already"_s);
        QCOMPARE(RenameUserTag(UserTagsPath(), u"a"_s, u" "_s).problem, u"cannot give a tag an empty name"_s);
        QCOMPARE(RenameUserTag(UserTagsPath(), u"c"_s, u"d"_s).problem, u"has no tag named \"c\""_s);
        QCOMPARE(RenameUserTag(UserTagsPath(), u"a"_s, u"新"_s).problem, QString());
        UserTag renamed = first;
        renamed.name = u"新"_s;
        QCOMPARE(ReadUserTags(UserTagsPath()).tags, (QList<UserTag>{renamed, second}));
    }

    // Another program writing the file holds its lock: a change waits, then gives up and says so.
    void aLockedFileIsNotWritten()
    {
        QLockFile other(UserTagsPath() + u".lock"_s);
        QVERIFY(other.lock());
        const IniUpdate update = KeepUserTag(UserTagsPath(), {.name = u"x"_s, .builder = u"channel"_s, .inputs = {}, .charset = HeaderBytes::Gbk});
        QCOMPARE(update.problem, u"is being written by another program (process %1 holds my-tags.ini.lock); not written, try again"_s
                                     .arg(QCoreApplication::applicationPid()));
        QVERIFY(!QFile::exists(UserTagsPath()));
    }

    // "snippet --list" lists them after the catalogue; "snippet my/NAME" writes the builder's
    // text for the values kept, the site's charset included, as "vellumark tag" does.
    void theSnippetCommandWritesThem()
    {
        QVERIFY(KeepUserTag(UserTagsPath(), {.name = u"新闻块"_s,
                                             .builder = u"arclist"_s,
                                             .inputs = {{u"rows"_s, u"8"_s}, {u"style"_s, u"图片加标题"_s}},
                                             .charset = HeaderBytes::Utf8})
                    .problem.isEmpty());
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
