// A file read for rewriting and written back (ReadFileForRewrite): on real files in a temporary
// folder, changed from outside at the moments just before and just after the exchange, with its
// owner, mode bits, extended attributes and ACL; a file made where there was none; a full disk.
#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qUtf8Printable(path));
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qUtf8Printable(path));
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// What the hooks act on: hooks are plain functions.
QString g_path;   // the file replaced
QString g_target; // what a link swapped in leads to
int g_heldOpen = -1;

void swapInLink(const QString &)
{
    QVERIFY(QFile::remove(g_path));
    QVERIFY(QFile::link(g_target, g_path));
}

void appendByName(const QString &)
{
    QFile file(g_path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("appended\n");
}

void appendToHeldFile(const QString &)
{
    QCOMPARE(::write(g_heldOpen, "appended\n", 9), ssize_t(9));
}

void swapInFifo(const QString &)
{
    QVERIFY(QFile::remove(g_path));
    QCOMPARE(::mkfifo(QFile::encodeName(g_path).constData(), 0644), 0);
}

void makeTheFile(const QString &)
{
    writeFile(g_path, "made meanwhile\n");
}

struct stat statusOf(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        qFatal("cannot look at %s", qUtf8Printable(path));
    return status;
}

// Every extended attribute of the file, name=value, in order.
QByteArrayList attributes(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    QByteArray names(4096, '\0');
    const ssize_t size = ::listxattr(name.constData(), names.data(), size_t(names.size()));
    if (size < 0)
        return {};
    names.truncate(size);
    QByteArrayList list;
    for (const QByteArray &attribute : names.split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t got = ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        list.append(attribute + '=' + value.first(std::max<ssize_t>(got, 0)).toHex());
    }
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class SafeFileTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        SetSafeFileTestHooks({});
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(u"site"_s));
        m_folder = m_dir.filePath(u"site"_s);
        g_path = m_folder + u"/index.htm"_s;
        g_target = m_dir.filePath(u"outside.txt"_s);
        writeFile(g_path, "old\n");
        writeFile(g_target, "not yours\n");
    }

    void cleanup()
    {
        SetSafeFileTestHooks({});
        if (g_heldOpen >= 0)
            ::close(std::exchange(g_heldOpen, -1));
        QDir(m_folder).removeRecursively();
        QFile::remove(g_target);
    }

    // Read and replaced: the new text under the name, the stamp of each, nothing left beside.
    void readAndReplace()
    {
        ReadFileForRewrite file = ReadFileForRewrite::read(g_path, 100);
        QVERIFY2(file.ok(), qPrintable(file.problem()));
        QVERIFY(file.existed());
        QCOMPARE(file.bytes(), "old\n"_ba);
        const struct stat before = statusOf(g_path);
        QCOMPARE(file.stamp(), (FileStamp{quint64(before.st_dev), quint64(before.st_ino), 4,
                                          qint64(before.st_mtim.tv_sec) * 1000000000 + before.st_mtim.tv_nsec}));
        QCOMPARE(file.replace("new text\n"), QString());
        QCOMPARE(readFile(g_path), "new text\n"_ba);
        QCOMPARE(file.bytes(), "new text\n"_ba);
        QCOMPARE(file.stamp().inode, quint64(statusOf(g_path).st_ino));
        QCOMPARE(file.stamp().size, 9);
        // Replaced again: the object stands for the new file.
        QCOMPARE(file.replace("third\n"), QString());
        QCOMPARE(readFile(g_path), "third\n"_ba);
        QCOMPARE(entries(m_folder), QStringList{u"index.htm"_s});
    }

    // What is not a plain file is refused on reading, a FIFO without waiting for a writer.
    void readRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("largest");
        QTest::addColumn<QString>("problem");
        QTest::newRow("symbolic link") << u"link"_s << qint64(100) << u"is a symbolic link; not read"_s;
        QTest::newRow("FIFO") << u"fifo"_s << qint64(100) << u"is a FIFO, not a regular file; not read"_s;
        QTest::newRow("folder") << u"folder"_s << qint64(100) << u"is a directory, not a regular file; not read"_s;
        QTest::newRow("too large") << u"file"_s << qint64(3) << u"is larger than 3 bytes; not read"_s;
        QTest::newRow("missing") << u"missing"_s << qint64(100) << u"cannot be read (No such file or directory)"_s;
        QTest::newRow("missing folder") << u"missing/index.htm"_s << qint64(100)
                                        << u"cannot be read (No such file or directory)"_s;
    }

    void readRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, largest);
        QFETCH(QString, problem);
        const QString path = m_folder + u'/' + kind;
        if (kind == u"link")
            QVERIFY(QFile::link(g_target, path));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (kind == u"folder")
            QVERIFY(QDir(m_folder).mkdir(kind));
        else if (kind == u"file")
            writeFile(path, "four");
        const ReadFileForRewrite file = ReadFileForRewrite::read(path, largest);
        QVERIFY(!file.ok());
        QCOMPARE(file.problem(), problem);
        QVERIFY(!file.existed());
        QCOMPARE(file.bytes(), QByteArray());
    }

    // Below the folder named, no folder is entered through a link: one swapped in for a folder
    // after a walk listed the file cannot lead the write elsewhere. Above it, links are followed.
    void foldersBelowTheTrustedOne_data()
    {
        QTest::addColumn<QString>("below"); // the path below the site's folder
        QTest::addColumn<QString>("problem");
        QTest::newRow("a real folder") << u"sub/page.htm"_s << QString();
        QTest::newRow("a link to a folder") << u"linked/page.htm"_s
                                            << u"is reached through a symbolic link to a folder; not read"_s;
        QTest::newRow("a link deeper down") << u"sub/deeper-link/page.htm"_s
                                            << u"is reached through a symbolic link to a folder; not read"_s;
        QTest::newRow("a file where a folder should be") << u"index.htm/page.htm"_s
                                                         << u"is reached through a symbolic link to a folder; not read"_s;
    }

    void foldersBelowTheTrustedOne()
    {
        QFETCH(QString, below);
        QFETCH(QString, problem);
        QVERIFY(QDir(m_folder).mkpath(u"sub"_s));
        QVERIFY(QDir(m_dir.path()).mkpath(u"elsewhere"_s));
        writeFile(m_folder + u"/sub/page.htm"_s, "inside\n");
        writeFile(m_dir.filePath(u"elsewhere/page.htm"_s), "elsewhere\n");
        QVERIFY(QFile::link(m_dir.filePath(u"elsewhere"_s), m_folder + u"/linked"_s));
        QVERIFY(QFile::link(m_dir.filePath(u"elsewhere"_s), m_folder + u"/sub/deeper-link"_s));
        // The site's folder itself named through a link: followed.
        const QString named = m_dir.filePath(u"named"_s);
        QVERIFY(QFile::link(m_folder, named));
        const QByteArray path = QFile::encodeName(named + u'/' + below);
        const ReadFileForRewrite file = ReadFileForRewrite::readNativePath(path, 100, false, QFile::encodeName(named).size());
        QCOMPARE(file.problem(), problem);
        QCOMPARE(file.bytes(), problem.isEmpty() ? "inside\n"_ba : QByteArray());
        // Without a trusted part, the whole folder is followed as named.
        if (below != u"index.htm/page.htm")
            QVERIFY(ReadFileForRewrite::readNativePath(path, 100).ok());
        QDir(m_dir.filePath(u"elsewhere"_s)).removeRecursively();
        QFile::remove(named);
    }

    // A link swapped in for the file before the exchange: the exchange is undone, the file the
    // link leads to is untouched, and the link stays as the other program left it.
    void linkSwappedInBeforeExchange()
    {
        ReadFileForRewrite file = ReadFileForRewrite::read(g_path, 100);
        QVERIFY(file.ok());
        SetSafeFileTestHooks({.beforeExchange = swapInLink, .afterExchange = nullptr});
        QCOMPARE(file.replace("attacker's bytes\n"), u"changed since it was read; not written"_s);
        QCOMPARE(file.problemKind(), ReadFileForRewrite::Problem::Changed);
        QCOMPARE(readFile(g_target), "not yours\n"_ba);
        QCOMPARE(QFileInfo(g_path).symLinkTarget(), g_target);
        QCOMPARE(entries(m_folder), QStringList{u"index.htm"_s});
    }

    // Lines another program adds by the file's name just before the exchange, or through a
    // descriptor it holds just after: refused, and nothing lost.
    void appendedAroundExchange_data()
    {
        QTest::addColumn<bool>("after");
        QTest::newRow("appended by name before the exchange") << false;
        QTest::newRow("appended to the open file after the exchange") << true;
    }

    void appendedAroundExchange()
    {
        QFETCH(bool, after);
        ReadFileForRewrite file = ReadFileForRewrite::read(g_path, 100);
        QVERIFY(file.ok());
        g_heldOpen = ::open(QFile::encodeName(g_path).constData(), O_WRONLY | O_APPEND);
        QVERIFY(g_heldOpen >= 0);
        SetSafeFileTestHooks(after ? SafeFileTestHooks{.beforeExchange = nullptr, .afterExchange = appendToHeldFile}
                                   : SafeFileTestHooks{.beforeExchange = appendByName, .afterExchange = nullptr});
        QCOMPARE(file.replace("fixed\n"), u"changed since it was read; not written"_s);
        QCOMPARE(readFile(g_path), "old\nappended\n"_ba);
        QCOMPARE(entries(m_folder), QStringList{u"index.htm"_s});
    }

    // A FIFO swapped in before the exchange: refused at once, the FIFO left (the test ends).
    void fifoSwappedIn()
    {
        ReadFileForRewrite file = ReadFileForRewrite::read(g_path, 100);
        QVERIFY(file.ok());
        SetSafeFileTestHooks({.beforeExchange = swapInFifo, .afterExchange = nullptr});
        QCOMPARE(file.replace("fixed\n"), u"changed since it was read; not written"_s);
        QVERIFY(S_ISFIFO(statusOf(g_path).st_mode));
        QCOMPARE(entries(m_folder), QStringList{u"index.htm"_s});
    }

    // A file with a second name is not split into two.
    void hardLinksRefused()
    {
        const QString other = m_folder + u"/other.htm"_s;
        QCOMPARE(::link(QFile::encodeName(g_path).constData(), QFile::encodeName(other).constData()), 0);
        ReadFileForRewrite file = ReadFileForRewrite::read(g_path, 100);
        QVERIFY(file.ok());
        QCOMPARE(file.replace("fixed\n"), u"has 2 names (hard links); not written"_s);
        QCOMPARE(file.problemKind(), ReadFileForRewrite::Problem::HardLinks);
        QCOMPARE(readFile(g_path), "old\n"_ba);
        QCOMPARE(statusOf(g_path).st_ino, statusOf(other).st_ino);
        QCOMPARE(entries(m_folder), (QStringList{u"index.htm"_s, u"other.htm"_s}));
    }

    // The mode bits come over whole; a file its mode makes read-only is not written, whoever
    // runs the program.
    void modeBits_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<QString>("problem");
        QTest::newRow("0644") << 0644u << QString();
        QTest::newRow("0600") << 0600u << QString();
        QTest::newRow("0664") << 0664u << QString();
        QTest::newRow("setgid 02664") << 02664u << QString();
        QTest::newRow("setuid 04755") << 04755u << QString();
        QTest::newRow("sticky 01644") << 01644u << QString();
        QTest::newRow("read-only 0444") << 0444u << u"is read-only (mode 0444); not written"_s;
        QTest::newRow("read-only for its owner 0466") << 0466u << u"is read-only (mode 0466); not written"_s;
    }

    void modeBits()
    {
        QFETCH(uint, mode);
        QFETCH(QString, problem);
        QCOMPARE(::chmod(QFile::encodeName(g_path).constData(), mode), 0);
        ReadFileForRewrite file = ReadFileForRewrite::read(g_path, 100);
        QVERIFY(file.ok());
        QCOMPARE(file.replace("fixed\n"), problem);
        QCOMPARE(readFile(g_path), problem.isEmpty() ? "fixed\n"_ba : "old\n"_ba);
        QCOMPARE(uint(statusOf(g_path).st_mode & 07777), mode);
        QCOMPARE(entries(m_folder), QStringList{u"index.htm"_s});
    }

    // Root fixing another user's file leaves it theirs, group and setgid bit too.
    void ownerKept()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        const QByteArray name = QFile::encodeName(g_path);
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(name.constData(), 02660), 0);
        ReadFileForRewrite file = ReadFileForRewrite::read(g_path, 100);
        QVERIFY(file.ok());
        QCOMPARE(file.replace("fixed\n"), QString());
        const struct stat status = statusOf(g_path);
        QCOMPARE(status.st_uid, uid_t(65534));
        QCOMPARE(status.st_gid, gid_t(65534));
        QCOMPARE(uint(status.st_mode & 07777), 02660u);
        QCOMPARE(readFile(g_path), "fixed\n"_ba);
    }

    // Extended attributes come over, and a POSIX ACL with them.
    void attributesAndAclKept()
    {
        const QByteArray name = QFile::encodeName(g_path);
        const QByteArray value = "kept value";
        if (::setxattr(name.constData(), "user.vellumark-test", value.constData(), size_t(value.size()), 0) != 0)
            QSKIP("this file system has no user extended attributes");
        const QString setfacl = QStandardPaths::findExecutable(u"setfacl"_s);
        if (!setfacl.isEmpty())
            QCOMPARE(QProcess::execute(setfacl, {u"-m"_s, u"u:65534:rw,g:65534:r"_s, g_path}), 0);
        const QByteArrayList before = attributes(g_path);
        QVERIFY(before.contains("user.vellumark-test="_ba + value.toHex()));
        ReadFileForRewrite file = ReadFileForRewrite::read(g_path, 100);
        QVERIFY(file.ok());
        QCOMPARE(file.replace("fixed\n"), QString());
        QCOMPARE(readFile(g_path), "fixed\n"_ba);
        QCOMPARE(attributes(g_path), before);
        if (setfacl.isEmpty())
            QSKIP("setfacl is not installed (Debian's acl package): the extended attribute was kept, no ACL tried");
        QProcess getfacl;
        getfacl.start(u"getfacl"_s, {u"--omit-header"_s, u"--numeric"_s, g_path});
        QVERIFY(getfacl.waitForFinished());
        QCOMPARE(getfacl.readAllStandardOutput(),
                 "user::rw-\nuser:65534:rw-\ngroup::r--\ngroup:65534:r--\nmask::rw-\nother::r--\n\n"_ba);
    }

    // A missing file read as empty is made by replace, with the mode asked for less the umask;
    // one made by another program meanwhile is left as it is.
    void missingFileMade_data()
    {
        QTest::addColumn<int>("newFileMode"); // -1: not set
        QTest::addColumn<uint>("mode");
        QTest::newRow("default") << -1 << 0644u;
        QTest::newRow("0600 asked") << 0600 << 0600u;
    }

    void missingFileMade()
    {
        QFETCH(int, newFileMode);
        QFETCH(uint, mode);
        const mode_t umask = ::umask(022);
        const QString path = m_folder + u"/settings.ini"_s;
        ReadFileForRewrite file = ReadFileForRewrite::read(path, 100, true);
        QVERIFY2(file.ok(), qPrintable(file.problem()));
        QVERIFY(!file.existed());
        QCOMPARE(file.bytes(), QByteArray());
        if (newFileMode >= 0)
            file.setNewFileMode(uint(newFileMode));
        const QString problem = file.replace("[a]\nb=1\n");
        ::umask(umask);
        QCOMPARE(problem, QString());
        QCOMPARE(readFile(path), "[a]\nb=1\n"_ba);
        QCOMPARE(uint(statusOf(path).st_mode & 07777), mode);
        QVERIFY(file.existed());
        QCOMPARE(file.replace("[a]\nb=2\n"), QString());
        QCOMPARE(readFile(path), "[a]\nb=2\n"_ba);
        QCOMPARE(entries(m_folder), (QStringList{u"index.htm"_s, u"settings.ini"_s}));
    }

    void missingFileMadeMeanwhile()
    {
        g_path = m_folder + u"/settings.ini"_s;
        ReadFileForRewrite file = ReadFileForRewrite::read(g_path, 100, true);
        QVERIFY(file.ok());
        SetSafeFileTestHooks({.beforeExchange = makeTheFile, .afterExchange = nullptr});
        QCOMPARE(file.replace("mine\n"), u"was made by another program since it was read; not written"_s);
        QCOMPARE(readFile(g_path), "made meanwhile\n"_ba);
        QCOMPARE(entries(m_folder), (QStringList{u"index.htm"_s, u"settings.ini"_s}));
    }

    // A full disk is said in words, and the file is left whole with nothing beside it.
    void noSpace()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir mountPoint;
        const QByteArray point = QFile::encodeName(mountPoint.path());
        if (::mount("vellumark-test", point.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(u"no small file system can be mounted here ("_s + QString::fromLocal8Bit(std::strerror(errno))
                             + u')'));
        const QString path = mountPoint.filePath(u"index.htm"_s);
        writeFile(path, "old\n");
        ReadFileForRewrite file = ReadFileForRewrite::read(path, 100);
        const QString problem = file.ok() ? file.replace(QByteArray(256 * 1024, 'x')) : file.problem();
        const ReadFileForRewrite::Problem kind = file.problemKind();
        const QByteArray left = readFile(path);
        const QStringList names = entries(mountPoint.path());
        file = ReadFileForRewrite::read(m_folder + u"/none"_s, 1, true); // lets go of the mounted folder
        QCOMPARE(::umount(point.constData()), 0);
        QCOMPARE(problem, u"no space left on device; not written"_s);
        QCOMPARE(kind, ReadFileForRewrite::Problem::NoSpace);
        QCOMPARE(left, "old\n"_ba);
        QCOMPARE(names, QStringList{u"index.htm"_s});
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

QTEST_APPLESS_MAIN(SafeFileTest)
#include "tst_safefile.moc"
