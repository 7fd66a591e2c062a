// Rendering a whole template with a site's rows, beside a floor command given by whoever runs it
// (the site's own PHP rendering the same page is the floor it is meant for).
//
//   bench/render_bench --site DIR --template FILE [--runs N] [--aid N | --tid N] [--floor COMMAND...]
//
// Prints, for interleaved runs, the median of: RenderTemplate in-process (connect, read, render,
// disconnect: what a preview server does for each page); "vellumark render" as a process; and,
// when --floor is given, that command as a process, its output read whole (everything after
// --floor is the command and its arguments). Then the ratios to the floor. The database is the
// site's (data/common.inc.php; MYSQL_UNIX_PORT names a local socket), read as the program reads it.

#include "core/render/TemplateRender.h"
#include "core/site/Site.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double timeProcess(const QString &program, const QStringList &arguments, qint64 *bytes)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    *bytes = process.readAllStandardOutput().size();
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    int runs = 11;
    QString root;
    RenderRequest request;
    QStringList floor;
    QStringList pageArguments;
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--floor") {
            floor = arguments.mid(i + 1);
            break;
        }
        if (i + 1 >= arguments.size())
            break;
        if (arguments[i] == u"--runs")
            runs = arguments[++i].toInt();
        else if (arguments[i] == u"--site")
            root = arguments[++i];
        else if (arguments[i] == u"--template")
            request.templatePath = arguments[++i];
        else if (arguments[i] == u"--aid" || arguments[i] == u"--tid") {
            pageArguments << arguments[i] << arguments[i + 1];
            (arguments[i] == u"--aid" ? request.archive : request.column) = arguments[i + 1].toInt();
            ++i;
        }
    }
    if (root.isEmpty() || request.templatePath.isEmpty()) {
        std::fprintf(stderr, "usage: render_bench --site DIR --template FILE [--runs N] [--aid N | --tid N] [--floor COMMAND...]\n");
        return 2;
    }
    SiteRequest siteRequest;
    siteRequest.root = root;
    siteRequest.readDatabase = false;
    const Site site = LoadSite(siteRequest);
    const QString program = QCoreApplication::applicationDirPath() + u"/../src/vellumark"_s;

    QList<double> inProcess, command, floorTimes;
    qint64 pageBytes = 0, commandBytes = 0, floorBytes = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const RenderResult result = RenderTemplate(site, request);
        inProcess.append(double(timer.nsecsElapsed()) / 1e6);
        if (!result.problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(result.problem));
            return 1;
        }
        pageBytes = result.html.size();
        command.append(timeProcess(program, QStringList{u"render"_s, request.templatePath, u"--site"_s, root} + pageArguments, &commandBytes));
        if (!floor.isEmpty())
            floorTimes.append(timeProcess(floor.first(), floor.mid(1), &floorBytes));
    }
    std::printf("page: %lld bytes in-process, %lld from vellumark render, %lld from the floor\n", pageBytes, commandBytes, floorBytes);
    std::printf("median of %d runs: in-process %.1f ms, vellumark render %.1f ms", runs, median(inProcess), median(command));
    if (!floor.isEmpty())
        std::printf(", floor %.1f ms; ratios %.2f and %.2f", median(floorTimes), median(inProcess) / median(floorTimes),
                    median(command) / median(floorTimes));
    std::printf("\n");
    return 0;
}
