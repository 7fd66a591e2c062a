/*
 * Reads the render command's arguments into a site request and a render request, loads the site
 * without reading its database, checks that it may and can connect, then renders the template and
 * writes the page. readRenderOptions stops at the first mistake, which RunRenderCommand turns into
 * exit code 2, as it does a problem LoadSite reports. A refused or unreached database or a failed
 * render gives 1. The page goes to the output stream's device as bytes, so a GBK page is not
 * passed through the stream's text encoding.
 */
#include "cli/RenderCommand.h"

#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/Terminal.h"
#include "core/render/TemplateRender.h"
#include "core/site/Site.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The two requests one command line fills. The template's path goes into both: as the page to
// render, and as the place the site is looked for from.
struct RenderOptions {
    SiteRequest site;
    RenderRequest render;
};

void writeRenderHelp(QTextStream &out)
{
    HelpText help(Terminal().width);
    help.line(u"Usage: vellumark render FILE [--site DIR] [--db URL] [--aid N | --tid N] [--page N]"_s)
        .blank()
        .paragraph(u"A template rendered with its DedeCMS site's rows, as DedeCMS would make the page: the HTML on "
                   u"standard output in the template's encoding (UTF-8 or GBK). What is not previewed ({dede:php}, "
                   u"runphp, functions Vellumark does not know, a {dede:sql} that is not a single SELECT) is never "
                   u"run: it is named on standard error, marked on the page, and left empty inside an HTML attribute."_s)
        .blank()
        .line(u"Options:"_s)
        .row(u"--site DIR"_s, u"The site's folder, named outright."_s, 22)
        .row(u"--db URL"_s, u"The database: mysql://USER@HOST[:PORT]/DB?prefix=dede_ or sqlite:PATH."_s, 22)
        .row(u"--aid N"_s, u"The archive an article template shows."_s, 22)
        .row(u"--tid N"_s, u"The column a list or cover template shows."_s, 22)
        .row(u"--page N"_s, u"A list page's number (1 by default)."_s, 22)
        .blank()
        .paragraph(u"The database is only read, with SELECTs, in a read-only session; nothing is written (DedeCMS's "
                   u"own arclist writes cache rows: Vellumark does not). Exit code 1 when the page cannot be rendered: "
                   u"no site, the database down, a table or the archive missing."_s);
    out << help.text();
}

std::optional<RenderOptions> readRenderOptions(const QByteArrayList &arguments, QTextStream &err)
{
    RenderOptions options;
    QString file;
    // Writes one line to err and yields an empty optional, so each mistake ends the reading at
    // once.
    const auto complain = [&err](const QString &text) {
        err << ErrorPrefix(u"vellumark render: "_s) << text << u'\n';
        return std::nullopt;
    };
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString text = ArgumentText(arguments[index]);
        // A word not starting with "--" names the template. After a lone "--", the next argument
        // does, even one that looks like an option, e.g. "render -- --page.htm".
        if (!text.startsWith(u"--") || text == u"--"_s) {
            if (text == u"--"_s && index + 1 < arguments.size())
                index += 1;
            const QString name = text == u"--"_s ? ArgumentText(arguments.value(index)) : text;
            if (!file.isEmpty())
                return complain(u"one template at most, not also "_s + name);
            file = name;
            continue;
        }
        // The name before any "=" is checked first, so an unknown option is reported as given,
        // value and all.
        const qsizetype equals = text.indexOf(u'=');
        const QString name = equals < 0 ? text : text.first(equals);
        static const QStringList known{u"--site"_s, u"--db"_s, u"--aid"_s, u"--tid"_s, u"--page"_s};
        if (!known.contains(name))
            return complain(u"unknown option "_s + text);
        const std::optional<QString> given = OptionValue(arguments, index, text);
        if (!given)
            return complain(name + u" needs a value"_s);
        const QString &value = *given;
        if (name == u"--site"_s) {
            options.site.root = value;
            continue;
        }
        if (name == u"--db"_s) {
            options.site.databaseUrl = value;
            continue;
        }
        bool ok = false;
        // --aid, --tid and --page all take an int of at least 1, so "0", "-3", "5x" and numbers
        // too big for an int are refused. A repeated option keeps its last value.
        const int number = value.toInt(&ok);
        if (!ok || number < 1)
            return complain(name + u" takes a whole number of 1 or more, not \""_s + value + u'"');
        if (name == u"--aid"_s)
            options.render.archive = number;
        else if (name == u"--tid"_s)
            options.render.column = number;
        else
            options.render.page = number;
    }
    if (file.isEmpty())
        return complain(u"which template? (vellumark render FILE)"_s);
    // Each number accepted is at least 1, so giving both --aid and --tid always ends here.
    if (options.render.archive > 0 && options.render.column > 0)
        return complain(u"--aid and --tid name different pages: give one"_s);
    options.render.templatePath = file;
    options.site.from = file;
    return options;
}

} // namespace

int RunRenderCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err)
{
    // --help anywhere wins, before any argument is checked.
    for (const QByteArray &argument : arguments)
        if (argument == "--help" || argument == "-h") {
            writeRenderHelp(out);
            return 0;
        }
    const std::optional<RenderOptions> options = readRenderOptions(arguments, err);
    if (!options)
        return 2;
    // The renderer makes its own connection and reads what it needs: the site's structure is not
    // read beforehand (a second connection and its queries would take longer than the page).
    SiteRequest request = options->site;
    request.readDatabase = false;
    const Site site = LoadSite(request);
    if (!site.problem.isEmpty()) {
        err << ErrorPrefix(u"vellumark render: "_s) << site.problem << u'\n';
        return 2;
    }
    // With the database not read, this only asks whether the program would connect on its own; the
    // reason it would not is given with exit code 1.
    if (const QString why = site.folder.whyNotConnectByItself(); site.hasDatabase && !why.isEmpty()) {
        err << ErrorPrefix(u"vellumark render: "_s) << u"not connected by itself: %1; name the site with --site or the database with --db to connect"_s.arg(why) << u'\n';
        return 1;
    }
    if (site.database && !site.database->reached) {
        err << ErrorPrefix(u"vellumark render: "_s) << site.database->problem << u'\n';
        return 1;
    }
    const RenderResult result = RenderTemplate(site, options->render);
    if (!result.problem.isEmpty()) {
        err << ErrorPrefix(u"vellumark render: "_s) << result.problem << u'\n';
        return 1;
    }
    // Each thing not previewed is a line on err; the page is still written and the exit code stays
    // 0.
    for (const QString &line : result.notPreviewed)
        err << u"not previewed: "_s << line << u'\n';
    // The page's own bytes: a GBK page goes out as GBK, past the stream's UTF-8.
    out.flush();
    // Only a stream with no device, one writing to a string, gets decoded text: GBK through the
    // GB18030 decoder, which covers it, and anything else as UTF-8.
    if (QIODevice *device = out.device())
        device->write(result.html);
    else if (result.charset == u"gbk"_s)
        out << QStringDecoder("GB18030").decode(result.html);
    else
        out << QString::fromUtf8(result.html);
    return 0;
}
