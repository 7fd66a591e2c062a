// Loading a site's model from MariaDB beside the floor: the same three SELECTs printed by the
// mariadb client. The site is the test fixture's site_big (5,000 columns, 50 models of 20
// fields), on a server this program starts with tests/site/mariadb_fixture.sh unless --socket
// names a running one that holds it.
//
//   bench/site_bench [--runs N] [--socket PATH]
//
// Prints, for interleaved runs, the median of: ReadSiteDatabase in-process (connect, read,
// arrange the tree, parse the fieldsets, disconnect); "vellumark site columns --db …" as a
// process; and the mariadb client running the same SELECTs as a process, its output to a pipe
// read whole. Then the ratios to the floor.

#include "core/site/SiteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

bool runFixture(const QString &action, const QString &folder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(u"bash"_s, {QStringLiteral(VELLUMARK_SOURCE_DIR) + u"/tests/site/mariadb_fixture.sh"_s, action, folder});
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

double timeProcess(const QString &program, const QStringList &arguments, qint64 *bytes)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    *bytes = process.readAllStandardOutput().size();
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    int runs = 11;
    QString socket;
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == u"--runs")
            runs = arguments[++i].toInt();
        else if (arguments[i] == u"--socket")
            socket = arguments[++i];
    }
    QTemporaryDir serverFolder;
    const bool ownServer = socket.isEmpty();
    if (ownServer) {
        if (!runFixture(u"start"_s, serverFolder.filePath(u"server"_s)))
            return 1;
        socket = serverFolder.filePath(u"server/s.sock"_s);
    }

    DatabaseAddress address;
    address.socket = socket;
    address.name = u"site_big"_s;
    address.user = u"reader"_s;
    address.password = u"reader-pass"_s;
    const QString vellumark = QCoreApplication::applicationDirPath() + u"/../src/vellumark"_s;
    const QString select = u"SELECT id, reid, topid, sortrank, typename, typedir, channeltype, ispart, ishidden FROM dede_arctype; "
                           u"SELECT id, nid, typename, addtable, fieldset FROM dede_channeltype; "
                           u"SELECT varname, value FROM dede_sysconfig;"_s;
    const QStringList client = {u"--no-defaults"_s, u"--socket="_s + socket, u"-ureader"_s, u"-preader-pass"_s, u"-B"_s,
                                u"-e"_s, select, u"site_big"_s};
    const QStringList command = {u"site"_s, u"columns"_s, u"--db"_s,
                                 u"mysql://reader@localhost/site_big?socket="_s + QString::fromLatin1(QUrl::toPercentEncoding(socket))};
    qputenv("VELLUMARK_DB_PASSWORD", "reader-pass");

    QList<double> model;
    QList<double> commandTimes;
    QList<double> floor;
    qint64 clientBytes = 0;
    qint64 commandBytes = 0;
    qsizetype columns = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const SiteDatabaseContent content = ReadSiteDatabase(address, u"utf-8"_s);
        model.append(timer.nsecsElapsed() / 1e6);
        columns = content.structure.columns.size();
        if (!content.problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(content.problem));
            break;
        }
        floor.append(timeProcess(u"mariadb"_s, client, &clientBytes));
        commandTimes.append(timeProcess(vellumark, command, &commandBytes));
    }
    if (ownServer)
        runFixture(u"stop"_s, serverFolder.filePath(u"server"_s));

    const double floorMedian = median(floor);
    std::printf("site_big: %lld columns, 50 models; %d interleaved runs, medians\n", qlonglong(columns), runs);
    std::printf("  model in-process (ReadSiteDatabase)       %8.1f ms   %.2fx the floor\n", median(model), median(model) / floorMedian);
    std::printf("  vellumark site columns --db (process)     %8.1f ms   %.2fx the floor (%lld bytes out)\n", median(commandTimes),
                median(commandTimes) / floorMedian, qlonglong(commandBytes));
    std::printf("  floor: mariadb client, same SELECTs       %8.1f ms   (%lld bytes out)\n", floorMedian, qlonglong(clientBytes));
    return 0;
}
