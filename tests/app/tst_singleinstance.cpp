// One program per user, against the neighbours and timings a shared machine brings: the socket
// only in a folder that is this user's alone, a stale or foreign name in it taken over, clients
// that hold connections open or send junk, and a temporary folder whose path leaves no room.
#include "app/InstanceRequest.h"
#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void setMode(const QString &path, mode_t mode)
{
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

// Leaves a socket file behind that no one listens on, as a killed program does.
void leaveStaleSocket(const QString &path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    QVERIFY(::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    ::close(descriptor);
}

// A later start, as another process makes it: on a thread of its own, while this thread's event
// loop serves the running instance. Returns whether it was forwarded.
bool startLater()
{
    std::future<bool> forwarded = std::async(std::launch::async, [] { return SingleInstance().forwardOrListen(); });
    while (forwarded.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return forwarded.get();
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_scratch.isValid());
        m_runtime = m_scratch.path() + u"/runtime-"_s + QString::number(++m_round);
        m_temporary = m_scratch.path() + u"/tmp-"_s + QString::number(m_round);
        QVERIFY(QDir().mkpath(m_runtime));
        QVERIFY(QDir().mkpath(m_temporary));
        setMode(m_runtime, 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        qputenv("TMPDIR", QFile::encodeName(m_temporary));
    }

    void laterStartsAreForwarded()
    {
        SingleInstance first;
        QVERIFY(!first.forwardOrListen());
        QVERIFY(first.isListening());
        QCOMPARE(QFileInfo(first.socketPath()).path(), m_runtime);
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QVERIFY(startLater());
        QCOMPARE(shown.count(), 1);
        QVERIFY(first.isListening());
    }

    // Where the socket may go: the runtime folder only when it is this user's and private, then a
    // folder of the program's own in the temporary folder, never one that someone else made or
    // that leads elsewhere.
    void socketFolder_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("expected"); // runtime, own, none
        QTest::newRow("private runtime folder") << u""_s << u"runtime"_s;
        QTest::newRow("runtime folder others may read") << u"runtime 0755"_s << u"own"_s;
        QTest::newRow("runtime folder others may write") << u"runtime 0777"_s << u"own"_s;
        QTest::newRow("no runtime folder") << u"no runtime"_s << u"own"_s;
        QTest::newRow("own folder others may enter, left as found") << u"no runtime; own 0755"_s << u"/tmp"_s;
        QTest::newRow("own folder a link elsewhere") << u"no runtime; own link"_s << u"/tmp"_s;
        QTest::newRow("own folder a plain file") << u"no runtime; own file"_s << u"/tmp"_s;
    }

    void socketFolder()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, expected);
        const QString own = m_temporary + u"/vellumark-"_s + QString::number(::geteuid());
        if (setUp.contains(u"runtime 0755"))
            setMode(m_runtime, 0755);
        if (setUp.contains(u"runtime 0777"))
            setMode(m_runtime, 0777);
        if (setUp.contains(u"no runtime"))
            qunsetenv("XDG_RUNTIME_DIR");
        if (setUp.contains(u"own 0755")) {
            QVERIFY(QDir().mkpath(own));
            setMode(own, 0755);
        }
        if (setUp.contains(u"own link")) {
            QVERIFY(QDir().mkpath(m_scratch.path() + u"/elsewhere"_s));
            QVERIFY(QFile::link(m_scratch.path() + u"/elsewhere"_s, own));
        }
        if (setUp.contains(u"own file")) {
            QFile file(own);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        SingleInstance instance;
        QVERIFY(!instance.forwardOrListen());
        const QString folder = QFileInfo(instance.socketPath()).path();
        if (expected == u"runtime") {
            QCOMPARE(folder, m_runtime);
        } else if (expected == u"own") {
            QCOMPARE(folder, own);
            QCOMPARE(QFileInfo(own).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                     QFile::Permissions());
        } else {
            // What was found is left as it was, and the socket goes to the user's folder in /tmp.
            QCOMPARE(folder, u"/tmp/vellumark-"_s + QString::number(::geteuid()));
            QVERIFY(!QFileInfo::exists(own + u"/"_s + QFileInfo(instance.socketPath()).fileName()));
            if (setUp.contains(u"own 0755"))
                QVERIFY(QFileInfo(own).permissions() & QFile::ReadOther);
        }
        QVERIFY(instance.isListening());
    }

    // Whatever is left at the socket's name in the private folder, a new start takes it over.
    void leftoversAreTakenOver_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::newRow("socket of a killed program") << u"socket"_s;
        QTest::newRow("plain file") << u"file"_s;
    }

    void leftoversAreTakenOver()
    {
        QFETCH(QString, leftover);
        const QString path = SingleInstance().socketPath();
        if (leftover == u"socket") {
            leaveStaleSocket(path);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        SingleInstance instance;
        QVERIFY(!instance.forwardOrListen());
        QVERIFY(instance.isListening());
        QSignalSpy shown(&instance, &SingleInstance::showRequested);
        QVERIFY(startLater());
        QCOMPARE(shown.count(), 1);
    }

    // A temporary folder whose path leaves no room for a socket's name does not stop the program.
    void longTemporaryPath()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        const QString deep = m_temporary + u'/' + QString(150, u'd');
        QVERIFY(QDir().mkpath(deep));
        qputenv("TMPDIR", QFile::encodeName(deep));
        SingleInstance first;
        QVERIFY(!first.forwardOrListen());
        QVERIFY(first.isListening());
        QVERIFY(startLater());
    }

    // Clients that connect and hold their connections, however many, cost the program a few
    // descriptors at most, and a later start is still forwarded; junk closes its connection.
    void heldConnectionsAndJunk()
    {
        // As on a usual desktop: a thousand descriptors for the process, which here holds both
        // ends of every connection.
        rlimit limit = {};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &limit) == 0);
        const rlimit saved = limit;
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1024);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &limit) == 0);
        const auto restore = qScopeGuard([&saved] { ::setrlimit(RLIMIT_NOFILE, &saved); });
        SingleInstance first;
        QVERIFY(!first.forwardOrListen());
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        std::vector<std::unique_ptr<QLocalSocket>> held;
        for (int i = 0; i < 700; ++i) {
            held.push_back(std::make_unique<QLocalSocket>());
            held.back()->connectToServer(first.socketPath());
            QVERIFY2(held.back()->waitForConnected(1000), qPrintable(QString::number(i) + held.back()->errorString()));
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(first.isListening());
        QLocalSocket junk;
        junk.connectToServer(first.socketPath());
        QVERIFY(junk.waitForConnected(1000));
        junk.write("shown please\n");
        QTRY_COMPARE(junk.state(), QLocalSocket::UnconnectedState);
        held.clear();
        QTest::qWait(100); // the program lets go of the closed connections
        QVERIFY(first.isListening());
        QVERIFY(startLater());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.count(), 1);
    }

    void readsOnlyTheShowRequest_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<int>("state");
        using State = InstanceRequestReader::State;
        QTest::newRow("whole") << QByteArrayList{"show\n"} << int(State::Show);
        QTest::newRow("in pieces") << QByteArrayList{"sh", "o", "w\n"} << int(State::Show);
        QTest::newRow("not yet") << QByteArrayList{"sho"} << int(State::Incomplete);
        QTest::newRow("nothing") << QByteArrayList{""} << int(State::Incomplete);
        QTest::newRow("other word") << QByteArrayList{"shoe\n"} << int(State::Invalid);
        QTest::newRow("more after it") << QByteArrayList{"show\nshow\n"} << int(State::Invalid);
        QTest::newRow("junk after the request stays shown") << QByteArrayList{"show\n", "junk"} << int(State::Show);
        QTest::newRow("a megabyte") << QByteArrayList{QByteArray(1 << 20, 's')} << int(State::Invalid);
    }

    void readsOnlyTheShowRequest()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(int, state);
        InstanceRequestReader reader;
        for (const QByteArray &chunk : chunks)
            reader.append(chunk);
        QCOMPARE(int(reader.state()), state);
    }

private:
    QTemporaryDir m_scratch;
    QString m_runtime;
    QString m_temporary;
    int m_round = 0;
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
