// Times the template checker on a large template made of the blocks real pages are built from:
// channel navigation, arclist blocks in several styles, a channelartlist with nested arclists,
// a list page with its pager, content page fields, sql blocks, every snippet of the catalogue,
// and now and then a broken tag so that the reporting paths run too.
//
//   check_bench [--size MB] [--runs N] [--receive]
//                                         build a template of about MB megabytes (5) and check it
//                                         N times (5); prints each time, the fastest and the peak
//                                         memory. --receive takes the findings one at a time and
//                                         counts them instead of keeping the list
//   check_bench --print FILE...           check the files (UTF-8) and print their findings

#include "core/SnippetCatalogue.h"
#include "core/TemplateChecker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Each entry is one block of template markup; buildTemplate takes them in turn, wrapping each in
// its own div, so the 8 blocks repeat in this order throughout the generated text.
const QStringList kBlocks = {
    u"<div class=\"nav\">\r\n{dede:channel type='top' row='8' currentstyle=\"<li class='on'><a href='~typelink~'>~typename~</a></li>\"}\r\n"
    u"<li><a href='[field:typeurl/]'>[field:typename/]</a></li>\r\n{/dede:channel}\r\n</div>\r\n"_s,
    u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n\r\n"
    u"<a href='[field:arcurl/]'>[field:title/]</a>  <br/>\r\n\r\n{/dede:arclist}\r\n"_s,
    u"<ul class=\"d1\">\r\n{dede:arclist flag='c,p' row='6' titlelen='36' infolen='120' imgwidth='120' imgheight='90'}\r\n"
    u"<li><a href=\"[field:arcurl/]\"><img src=\"[field:litpic/]\" alt=\"[field:title function='html2text(@me)'/]\"/></a>"
    u"<span>[field:pubdate function=MyDate('m-d',@me)/]</span><p>[field:description function='cn_substr(@me,80)'/]...</p></li>\r\n"
    u"{/dede:arclist}\r\n</ul>\r\n"_s,
    u"{dede:channelartlist row=6 typeid='top'}\r\n<dl class=\"tbox\">\r\n"
    u"<dt><strong><a href=\"{dede:field name='typeurl'/}\">{dede:field name='typename'/}</a></strong></dt>\r\n"
    u"<dd><ul class=\"d1\">\r\n{dede:arclist titlelen='42' row='10'}\r\n"
    u"<li><a href=\"[field:arcurl /]\">[field:title /]</a></li>\r\n{/dede:arclist}\r\n</ul></dd>\r\n</dl>\r\n"
    u"{/dede:channelartlist}\r\n"_s,
    u"<ul class=\"e2\">\r\n{dede:list pagesize='10' titlelen='60' orderby='senddate' orderway='desc'}\r\n"
    u"<li><a href='[field:arcurl/]' class='title'>[field:title/]</a><span class='info'>日期：[field:pubdate "
    u"function=\"GetDateTimeMK(@me)\"/] 点击：[field:click/]</span><p class='intro'>[field:description/]...</p></li>\r\n"
    u"{/dede:list}\r\n</ul>\r\n<div class=\"dede_pages\"><ul class=\"pagelist\">\r\n"
    u"{dede:pagelist listitem=\"info,index,end,pre,next,pageno\" listsize=\"5\"/}\r\n</ul></div>\r\n"_s,
    u"<h2>{dede:field.title/}</h2>\r\n<div class=\"info\"><small>时间:</small>{dede:field.pubdate "
    u"function=\"MyDate('Y-m-d H:i',@me)\"/}<small>来源:</small>{dede:field.source/}<small>作者:</small>{dede:field.writer/}"
    u"</div>\r\n<div class=\"content\">{dede:field.body/}</div>\r\n{dede:pagebreak/}\r\n"
    u"<div class=\"context\"><ul><li>{dede:prenext get='pre'/}</li><li>{dede:prenext get='next'/}</li></ul></div>\r\n"_s,
    u"{dede:sql sql=\"Select mid,userid,uname,scores From dede_member order by scores desc limit 0,10\"}\r\n"
    u"<dd><span class=\"name\"><a href='[field:global name='cfg_cmspath'/]/member/?[field:userid/]/'>[field:uname/]</a>"
    u"</span><span class=\"jifen\">积分[field:scores/]</span></dd>\r\n{/dede:sql}\r\n"_s,
    u"<title>{dede:global.cfg_webname/}</title>\r\n<meta name=\"keywords\" content=\"{dede:global.cfg_keywords/}\" />\r\n"
    u"<link href=\"{dede:global.cfg_templets_skin/}/style/dedecms.css\" rel=\"stylesheet\" type=\"text/css\" />\r\n"
    u"{dede:flink row='24'/}\r\n"_s,
};

// Mistakes of the kinds people make, one in a while.
const QStringList kBroken = {
    u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' keyword='it's'}\r\n<a>[field:title/]</a>\r\n{/dede:arclist}\r\n"_s,
    u"<p>{dede:field.description}</p>\r\n"_s,
    u"{dede:list row='10' pagesize='abc'}[field:title function='nosuchfunction(@me)'/]{/dede:list}\r\n"_s,
    u"{dede:global.$cfg_templeturl/}\r\n"_s,
};

// Returns a template whose UTF-8 size has reached at least wantedBytes. The size is checked only
// between chunks of 256 × 1024 characters, so the result can overshoot by up to about one chunk.
// reserve counts characters, not bytes, so it is only a hint.
QString buildTemplate(qsizetype wantedBytes)
{
    // Every catalogue entry is joined once here, each followed by CRLF, and the whole string is
    // reused wherever snippets are inserted.
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    QString snippets;
    for (const QString &id : catalogue.ids())
        snippets += catalogue.text(id) + u"\r\n"_s;

    QString text;
    text.reserve(wantedBytes);
    // round counts blocks across all chunks, so the every-50th and every-97th cadences carry on
    // unbroken from one chunk to the next.
    qsizetype round = 0;
    while (text.toUtf8().size() < wantedBytes) {
        // Grown in chunks: measuring the UTF-8 size each time would cost more than the check.
        const qsizetype chunkEnd = text.size() + 256 * 1024;
        while (text.size() < chunkEnd) {
            text += u"<div class=\"block\">\r\n"_s + kBlocks[round % kBlocks.size()] + u"</div>\r\n"_s;
            // Both tests hold at round 0, so the text always opens with the first block, all
            // snippets and the first broken tag. As a worked case, round 194 adds kBroken[(194/97)
            // % 4], the third entry.
            if (round % 50 == 0)
                text += snippets;
            if (round % 97 == 0)
                text += kBroken[(round / 97) % kBroken.size()];
            ++round;
        }
    }
    return text;
}

// argv[1] is "--print", so file names start at index 2. An unreadable file is reported on stderr
// and skipped while the rest are still checked; the status is 1 if any file failed, and 0 when no
// files are given.
int printFindings(int argc, char **argv)
{
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            status = 1;
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (const Finding &finding : CheckTemplate(text))
            std::printf("%s:%d:%d: %s [%s] %s\n", argv[i], finding.line, finding.column,
                        qPrintable(SeverityName(finding.severity)), qPrintable(finding.rule), qPrintable(finding.message));
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    // --print is recognised only as the first argument; anywhere else it falls to the usage error.
    if (argc >= 2 && std::strcmp(argv[1], "--print") == 0)
        return printFindings(argc, argv);

    double megabytes = 5;
    int runs = 5;
    bool receive = false;
    // Options are read as pairs of name and value, stepping by two. --receive takes no value, so
    // --i makes its net step one. For example, "--receive --runs 3": i goes 1, then 0, then 2,
    // which reads --runs with 3.
    for (int i = 1; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--receive") == 0) {
            receive = true;
            --i;
        } else if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: check_bench [--size MB] [--runs N] [--receive] | --print FILE...\n");
            return 2;
        } else if (std::strcmp(argv[i], "--size") == 0) {
            // atof gives 0 for non-numeric text; a size of 0 or below makes buildTemplate return
            // an empty template.
            megabytes = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--runs") == 0) {
            // At least one run is forced, so fastest is always set from a real run before it is
            // printed.
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else {
            std::fprintf(stderr, "usage: check_bench [--size MB] [--runs N] [--receive] | --print FILE...\n");
            return 2;
        }
    }

    // With the default of 5 MB this asks for 5 × 1024 × 1024 = 5,242,880 bytes of UTF-8.
    const QString text = buildTemplate(static_cast<qsizetype>(megabytes * 1024 * 1024));
    std::printf("template: %lld characters, %lld bytes in UTF-8\n", static_cast<long long>(text.size()),
                static_cast<long long>(text.toUtf8().size()));

    qint64 fastest = -1;
    QList<Finding> findings;
    // Indexed by the severity's integer value; the summary line prints index 0 as errors, 1 as
    // warnings and 2 as notes.
    qsizetype counts[3] = {0, 0, 0};
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (receive) {
            // Reset on every run so that, in receive mode, the printed counts are those of the
            // last run alone.
            std::fill(std::begin(counts), std::end(counts), 0);
            // No list is kept in this mode, so findings stays empty and the loop after the runs
            // adds nothing to the counts.
            CheckTemplate(text, [&counts](const Finding &finding) {
                ++counts[static_cast<int>(finding.severity)];
                return true;
            });
        } else {
            // In list mode the counts stay zero during the runs; they are filled afterwards from
            // the list the last run returned.
            findings = CheckTemplate(text);
        }
        const qint64 elapsed = timer.nsecsElapsed();
        // -1 marks "no run yet", so the first run's time is taken as is and later runs only lower
        // it.
        fastest = fastest < 0 ? elapsed : std::min(fastest, elapsed);
        std::printf("run %d: %.1f ms\n", run + 1, static_cast<double>(elapsed) / 1e6);
    }
    for (const Finding &finding : std::as_const(findings))
        ++counts[static_cast<int>(finding.severity)];
    std::printf("fastest: %.1f ms; %lld errors, %lld warnings, %lld notes\n", static_cast<double>(fastest) / 1e6,
                static_cast<long long>(counts[0]), static_cast<long long>(counts[1]), static_cast<long long>(counts[2]));
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. It is the peak for
    // the whole process, which includes building the template and every run.
    std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
