// The rule catalogue: every rule the checker can report is in it, once, with its severity, and
// each entry has what --explain prints; a mistyped id finds the one meant.
#include "core/CheckRules.h"
#include "core/TagRules.h"
#include "core/TemplateChecker.h"
#include "core/site/SiteStructure.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A text that sets each rule of the checker off.
struct Trigger {
    // Ties the rule catalogue to the checker. Each Trigger is a template that CheckTemplateFile
    // must report under its rule, and each finding must look up through FindCheckRule with the
    // same severity. Conversely every catalogued checker rule needs a trigger, and the checker
    // runs over its example and right text: the first must set the rule off, the second raise
    // nothing but notes. Site-dependent rules use exampleSite, and styleTemplatePath gives each
    // run a temporary style folder holding head.htm. Also covered: id shape, near-miss id lookup
    // and explanation text.
    const char *name;
    QString text;
    // The rule id expected among the findings; several triggers may share one, as the two
    // unknown-column rows do.
    QString rule;
    HeaderBytes bytes = HeaderBytes::Utf8; // the file's character set
};

// Only the rule column is compared, so two rows can set off one rule with different texts; the
// long texts are built by repetition, 400 of one character in a keyword and 22 in a tag name, and
// gbk-trail-byte is the only trigger read as GBK.
const QList<Trigger> kTriggers = {
    {"header-too-long", u"{dede:arclist keyword='"_s + QString(400, u'文') + u"'}x{/dede:arclist}"_s, u"header-too-long"_s},
    {"tag-name-too-long", u"<p>{dede:"_s + QString(22, u'名') + u"/}</p>"_s, u"tag-name-too-long"_s},
    {"tag-not-closed", u"{dede:arclist row=5\r\n<a>[field:title/]</a>\r\n"_s, u"tag-not-closed"_s},
    {"field-not-closed", u"{dede:arclist row=5}<a>[field:title/</a>{/dede:arclist}]"_s, u"field-not-closed"_s},
    {"brace-in-header", u"{dede:arclist keyword='a}b' row=5}x{/dede:arclist}"_s, u"brace-in-header"_s},
    {"bracket-in-field", u"{dede:arclist row=5}[field:title function='str_replace(\"]\",\"\",@me)'/]{/dede:arclist}"_s,
     u"bracket-in-field"_s},
    {"quote-in-value", u"{dede:arclist keyword='it's'}x{/dede:arclist}"_s, u"quote-in-value"_s},
    {"space-in-bare-value", u"{dede:arclist keyword=a b row=5}x{/dede:arclist}"_s, u"space-in-bare-value"_s},
    {"stray-text", u"{dede:arclist foo row=5}x{/dede:arclist}"_s, u"stray-text"_s},
    {"missing-slash", u"{dede:field.description}\r\n<p>x</p>\r\n{dede:field.title/}"_s, u"missing-slash"_s},
    {"unclosed-block", u"{dede:arclist row=5}\r\n<a>[field:title/]</a>\r\n"_s, u"unclosed-block"_s},
    {"function-unbalanced", u"{dede:field.pubdate function=\"MyDate('Y-m-d',@me\"/}"_s, u"function-unbalanced"_s},
    {"unclosed-quote", u"{dede:field name='typeurl/}"_s, u"unclosed-quote"_s},
    {"unknown-attribute", u"{dede:list row='10'}x{/dede:list}"_s, u"unknown-attribute"_s},
    {"row-beside-pagesize", u"{dede:list row='10' pagesize='10'}x{/dede:list}"_s, u"row-beside-pagesize"_s},
    {"bad-value", u"{dede:arclist orderby='pubdat'}x{/dede:arclist}"_s, u"bad-value"_s},
    {"not-a-number", u"{dede:arclist row='5a'}x{/dede:arclist}"_s, u"not-a-number"_s},
    {"addfields-without-channelid", u"{dede:arclist addfields='price' row=5}x{/dede:arclist}"_s,
     u"addfields-without-channelid"_s},
    {"global-dollar", u"{dede:global.$cfg_templeturl/}"_s, u"global-dollar"_s},
    {"unknown-function", u"{dede:field.title function='nosuch(@me)'/}"_s, u"unknown-function"_s},
    {"duplicate-attribute", u"{dede:arclist row=5 row=10}x{/dede:arclist}"_s, u"duplicate-attribute"_s},
    {"stray-end-tag", u"<p>x{/dede:arclist}</p>"_s, u"stray-end-tag"_s},
    {"byte-length", u"{dede:arclist row=5 titlelen=20}x{/dede:arclist}"_s, u"byte-length"_s},
    {"empty-tag-name", u"{dede: arclist row='5'}x{/dede:arclist}"_s, u"empty-tag-name"_s},
    {"tag-in-field-body", u"{dede:arclist}[field:title/]{dede:global.cfg_webname/}{/dede:arclist}"_s, u"tag-in-field-body"_s},
    {"nested-block", u"{dede:arclist}{dede:arclist}[field:title/]{/dede:arclist}{/dede:arclist}"_s, u"nested-block"_s},
    {"field-missing-slash", u"{dede:arclist}<a href='[field:arcurl]'>[field:title/]</a>{/dede:arclist}"_s,
     u"field-missing-slash"_s},
    {"header-closed-early", u"{dede:arclist typeid='1'} row='10'}[field:title/]{/dede:arclist}"_s, u"header-closed-early"_s},
    {"full-width-punctuation", u"{dede:arclist row=‘5’}x{/dede:arclist}"_s, u"full-width-punctuation"_s},
    {"unknown-tag", u"{dede:arclsit row='5'}x{/dede:arclsit}"_s, u"unknown-tag"_s},
    {"gbk-trail-byte", u"{dede:arclist title='亇' row='5'}x{/dede:arclist}"_s, u"gbk-trail-byte"_s, HeaderBytes::Gbk},
    {"tag-open-case", u"{DEDE:global.cfg_webname/}"_s, u"tag-open-case"_s},
    {"custom-tag", u"{dede:mywidget/}"_s, u"custom-tag"_s},
    {"unknown-field", u"{dede:arclist}[field:titel/]{/dede:arclist}"_s, u"unknown-field"_s},
    {"php-tag", u"{dede:php}echo 1;{/dede:php}"_s, u"php-tag"_s},
    {"spaced-tag-open", u"{ dede:global.cfg_webname/}"_s, u"spaced-tag-open"_s},
    {"field-outside-block", u"{dede:channelartlist}<h2>[field:typename/]</h2>{/dede:channelartlist}"_s, u"field-outside-block"_s},
    {"unknown-global", u"{dede:global.cfg_webnmae/}"_s, u"unknown-global"_s},
    {"include-missing", u"{dede:include filename='no-such.htm'/}"_s, u"include-missing"_s},
    {"misspelt-opening", u"{dede:arclist}<li>[filed:title/]</li>{/dede:arclist}"_s, u"misspelt-opening"_s},
    {"other-engine", u"{dede:datalist}{dede:field.title/}{/dede:datalist}"_s, u"other-engine"_s},
    {"unknown-column", u"{dede:channel typeid='12'}[field:typename/]{/dede:channel}"_s, u"unknown-column"_s},
    {"unknown-column in notypeid", u"{dede:arclist notypeid='2,40'}[field:title/]{/dede:arclist}"_s, u"unknown-column"_s},
    {"unknown-model", u"{dede:arclist channelid='-8'}[field:title/]{/dede:arclist}"_s, u"unknown-model"_s},
    {"field-not-in-model", u"{dede:arclist channelid='2' addfields='body'}[field:body/]{/dede:arclist}"_s, u"field-not-in-model"_s},
    {"hidden-column", u"{dede:channel type='son' typeid='3'}[field:typename/]{/dede:channel}"_s, u"hidden-column"_s},
    {"cover-column", u"{dede:arclist typeid='4'}[field:title/]{/dede:arclist}"_s, u"cover-column"_s},
};

// The site the rule examples are checked with, as their explanations describe it: columns 1
// 新闻中心 (a cover page), 2 公司动态 below it, 3 内部通知 (hidden) and 4 友情链接 (a link);
// models 1 article (body, author) and 2 image (imgurls). The rules on a site's values are set
// off only with a site.
KnownNames exampleSite()
{
    // Every column is given model 1; only the id, parent, name, kind and hidden flag differ
    // between them.
    auto structure = std::make_shared<SiteStructure>();
    const auto column = [](int id, int parent, const QString &name, SiteColumn::Kind kind, bool hidden) {
        SiteColumn made;
        made.id = id;
        made.parent = parent;
        made.name = name;
        made.model = 1;
        made.kind = kind;
        made.hidden = hidden;
        return made;
    };
    // typeid='12' and the 40 in notypeid='2,40' name no column here, which is what the
    // unknown-column triggers rely on, while column 3 is the hidden one the hidden-column trigger
    // points at.
    structure->columns = {column(1, 0, u"新闻中心"_s, SiteColumn::Kind::Cover, false),
                          column(2, 1, u"公司动态"_s, SiteColumn::Kind::List, false),
                          column(3, 1, u"内部通知"_s, SiteColumn::Kind::List, true),
                          column(4, 0, u"友情链接"_s, SiteColumn::Kind::Link, false)};
    // Model 2 holds only imgurls, so channelid='2' with addfields='body' asks for a field that
    // only model 1 has; channelid='-8' names neither model.
    structure->models = {SiteModel{.id = 1, .nid = u"article"_s, .name = u"普通文章"_s, .addTable = u"dede_addonarticle"_s,
                                   .fields = {{u"body"_s, u"正文"_s, u"htmltext"_s}, {u"author"_s, u"作者"_s, u"text"_s}}},
                         SiteModel{.id = 2, .nid = u"image"_s, .name = u"图片集"_s, .addTable = u"dede_addonimages"_s,
                                   .fields = {{u"imgurls"_s, u"图片"_s, u"img"_s}}}};
    KnownNames names;
    names.structure = structure;
    // Each call builds a fresh structure, held through a shared_ptr in the returned KnownNames.
    return names;
}

// The example site for the rules on a site's values; no site for the others, whose examples name
// no site's columns (a channelid='17' there is any site's model).
KnownNames namesFor(const QString &rule)
{
    // Built once, on first call, as a function-local static.
    static const QSet<QString> siteRules = {u"unknown-column"_s, u"unknown-model"_s, u"field-not-in-model"_s,
                                            u"hidden-column"_s, u"cover-column"_s};
    // Every other rule gets an empty KnownNames, so its example is checked with no site at all.
    return siteRules.contains(rule) ? exampleSite() : KnownNames();
}

// A site's style folder holding head.htm, as {dede:include} finds it; the examples are checked as
// a template of that folder.
QString styleTemplatePath(const QTemporaryDir &site)
{
    // mkpath creates every missing folder on the way; index.htm itself is never written, only its
    // path is passed to the checker.
    QDir(site.path()).mkpath(u"templets/default"_s);
    QFile head(site.filePath(u"templets/default/head.htm"_s));
    // qFatal stops the whole test run, not just the current case.
    if (!head.open(QIODevice::WriteOnly) || head.write("<div>head</div>\n") < 0)
        qFatal("cannot write head.htm");
    return site.filePath(u"templets/default/index.htm"_s);
}

} // namespace

class CheckRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Ids must be unique, lower case and free of spaces, titles must fit on one line, and each
    // text part must be filled.
    void idsAreUniqueAndEntriesComplete()
    {
        QSet<QString> ids;
        for (const CheckRule &rule : CheckRules()) {
            QVERIFY2(!ids.contains(rule.id), qPrintable(rule.id));
            ids.insert(rule.id);
            QVERIFY2(!rule.id.isEmpty() && rule.id == rule.id.toLower() && !rule.id.contains(u' '), qPrintable(rule.id));
            QVERIFY2(!rule.title.isEmpty() && !rule.title.contains(u'\n'), qPrintable(rule.id));
            QVERIFY2(!rule.behaviour.isEmpty(), qPrintable(rule.id));
            QVERIFY2(!rule.example.isEmpty(), qPrintable(rule.id));
            QVERIFY2(!rule.fix.isEmpty(), qPrintable(rule.id));
            // The pointer comparison holds only if CheckRules yields the catalogue's own entries,
            // the same ones FindCheckRule searches, rather than a temporary copy.
            QCOMPARE(FindCheckRule(rule.id), &rule);
        }
        // An unknown id gives nullptr, not a placeholder entry.
        QCOMPARE(FindCheckRule(u"no-such-rule"), nullptr);
    }

    // Every finding of every trigger is catalogued with the severity the checker gives it, and
    // every rule of the checker in the catalogue has a trigger here.
    void everyFindingIsCatalogued_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<HeaderBytes>("bytes");
        // One row per trigger; newRow takes a C string, which is why each name is a const char
        // pointer.
        for (const Trigger &trigger : kTriggers)
            QTest::newRow(trigger.name) << trigger.text << trigger.rule << trigger.bytes;
    }

    // Every finding is checked against the catalogue, not just the expected one, so side findings
    // a trigger sets off must be catalogued with the right severity too.
    void everyFindingIsCatalogued()
    {
        QFETCH(QString, text);
        QFETCH(QString, rule);
        QFETCH(HeaderBytes, bytes);
        QList<Finding> findings;
        QTemporaryDir site;
        // Each run uses the example site, even for rules that need none; the callback collects
        // every finding and returns true.
        CheckTemplateFile(text, bytes, styleTemplatePath(site), exampleSite(), [&findings](const Finding &finding) {
            findings.append(finding);
            return true;
        });
        bool triggered = false;
        for (const Finding &finding : findings) {
            const CheckRule *entry = FindCheckRule(finding.rule);
            QVERIFY2(entry, qPrintable(finding.rule + u" is not catalogued"_s));
            // Severities are compared through SeverityName, so a mismatch prints as readable
            // names.
            QCOMPARE(SeverityName(finding.severity), SeverityName(entry->severity));
            // A rule the checker reports must be marked as coming from the checker in its entry.
            QVERIFY(entry->fromChecker);
            triggered = triggered || finding.rule == rule;
        }
        QVERIFY2(triggered, qPrintable(rule + u" not set off"_s));
    }

    // Rules not marked fromChecker are skipped, so catalogue entries with no checker finding need
    // no trigger.
    void everyCataloguedCheckerRuleHasATrigger()
    {
        QSet<QString> triggered;
        for (const Trigger &trigger : kTriggers)
            triggered.insert(trigger.rule);
        for (const CheckRule &rule : CheckRules()) {
            if (rule.fromChecker)
                QVERIFY2(triggered.contains(rule.id), qPrintable(rule.id));
        }
    }

    // "NAME-without-NEEDED" ids come from the tag table: each of them is catalogued.
    void attributesThatNeedAnotherAreCatalogued()
    {
        // An attribute with a needs entry gives one id per name: a name addfields needing
        // channelid gives addfields-without-channelid, the id of the trigger above.
        for (const TagRule &tag : TagRules()) {
            for (const AttributeRule &attribute : tag.attributes) {
                if (attribute.needs.isEmpty())
                    continue;
                for (const QString &name : attribute.names) {
                    const QString id = name + u"-without-"_s + attribute.needs;
                    QVERIFY2(FindCheckRule(id), qPrintable(id));
                }
            }
        }
    }

    // ClosestRuleId is expected to ignore case, get past one swapped or missing letter and
    // complete a prefix, and to give an empty string when nothing is near or the input is empty.
    void closestIds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("closest");
        QTest::newRow("a letter swapped") << u"unknown-functoin"_s << u"unknown-function"_s;
        QTest::newRow("a letter missing") << u"missng-slash"_s << u"missing-slash"_s;
        QTest::newRow("upper case") << u"Bad-Value"_s << u"bad-value"_s;
        QTest::newRow("a prefix") << u"header-too"_s << u"header-too-long"_s;
        QTest::newRow("nothing near") << u"colour"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void closestIds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, closest);
        QCOMPARE(ClosestRuleId(typed), closest);
    }

    // Each catalogued rule's example, checked as the site's charset says, sets the rule off.
    void everyExampleSetsOffItsRule_data()
    {
        QTest::addColumn<QString>("rule");
        // One row per checker rule, named by its id.
        for (const CheckRule &rule : CheckRules()) {
            if (rule.fromChecker)
                QTest::newRow(qPrintable(rule.id)) << rule.id;
        }
    }

    void everyExampleSetsOffItsRule()
    {
        QFETCH(QString, rule);
        const CheckRule *entry = FindCheckRule(rule);
        // These examples stand for a text too long to print.
        if (rule == u"header-too-long" || rule == u"tag-name-too-long") {
            // Such an example must show the ellipsis, and is then not run through the checker.
            QVERIFY(entry->example.contains(u'…'));
            return;
        }
        // Only gbk-trail-byte is checked as GBK, as its trigger is.
        const HeaderBytes bytes = rule == u"gbk-trail-byte" ? HeaderBytes::Gbk : HeaderBytes::Utf8;
        // A row template on its own is read as a block's body is.
        QString text = entry->example;
        if (text.contains(u"[field:"_s) && !text.contains(u"{dede:"_s))
            text = u"{dede:arclist}"_s + text + u"{/dede:arclist}"_s;
        QStringList found;
        QTemporaryDir site;
        // namesFor gives the example site only to the site-value rules, so every other example
        // must set its rule off with no site.
        CheckTemplateFile(text, bytes, styleTemplatePath(site), namesFor(rule), [&found](const Finding &finding) {
            found.append(finding.rule);
            return true;
        });
        // On failure the message lists every rule that was found.
        QVERIFY2(found.contains(rule), qPrintable(found.join(u", "_s)));
    }

    // Each catalogued rule's right example, the wrong one written as DedeCMS reads it, sets off
    // neither its rule nor any error or warning.
    void everyRightExampleIsClean_data()
    {
        QTest::addColumn<QString>("rule");
        for (const CheckRule &rule : CheckRules()) {
            if (rule.fromChecker)
                QTest::newRow(qPrintable(rule.id)) << rule.id;
        }
    }

    void everyRightExampleIsClean()
    {
        QFETCH(QString, rule);
        const CheckRule *entry = FindCheckRule(rule);
        // Each checker rule must have a right text that differs from its example.
        QVERIFY(!entry->right.isEmpty());
        QVERIFY(entry->right != entry->example);
        const HeaderBytes bytes = rule == u"gbk-trail-byte" ? HeaderBytes::Gbk : HeaderBytes::Utf8;
        QString text = entry->right;
        // Wrapped in an arclist block the same way as the example, so both are read alike.
        if (text.contains(u"[field:"_s) && !text.contains(u"{dede:"_s))
            text = u"{dede:arclist}"_s + text + u"{/dede:arclist}"_s;
        QStringList found;
        QTemporaryDir site;
        CheckTemplateFile(text, bytes, styleTemplatePath(site), namesFor(rule), [&found, &rule](const Finding &finding) {
            // Any finding of the rule itself fails, whatever its severity, and so does any other
            // finding above a note.
            if (finding.rule == rule || finding.severity != Severity::Note)
                found.append(finding.rule + u": "_s + finding.message);
            return true;
        });
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
    }

    // The rules whose findings offer another name say that the name is a suggestion only.
    void renamesAreSuggestions_data()
    {
        // The whole explanation of three rules is fixed character for character, so any change to
        // their title, severity word, sections or layout fails here.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("unknown-field")
            << u"unknown-field"_s
            << u"unknown-field (warning): [field:] 的名字像是拼错了\n\n"
               u"DedeCMS：\n  行里没有这个字段时 [field:名字/] 输出空白，不报错。名字和常见字段只差一两个字母时多半是拼错了"
               u"（内容模型自己加的字段除外）。\n\n"
               u"例：\n  <a href='[field:arcurl/]'>[field:titel/]</a>\n\n"
               u"改正：\n  改正字段名：[field:title/]。块标签 addfields 里列出的字段不算拼错。改名只是建议：编辑器把它作为“建议”列出，"
               u"--fix 和“修复全部”不改字段名。\n"_s;
        QTest::newRow("unknown-tag")
            << u"unknown-tag"_s
            << u"unknown-tag (warning): 标签名像是拼错了\n\n"
               u"DedeCMS：\n  DedeCMS 不认得的标签名（既不是自带的标签库，也不是页面自己处理的标签）不报错，"
               u"标签连同它的内容在页面上什么也不显示；和某个自带标签只差一两个字母时多半是拼错了。\n\n"
               u"例：\n  {dede:arclsit row='5'}<li>[field:title/]</li>{/dede:arclsit}\n\n"
               u"改正：\n  改正标签名（arclist）；若真是网站自己的标签库加的标签（如 include/taglib/types.lib.php 的 types），"
               u"写进 .vellumark.ini 的 [names] tags=。改名只是建议：编辑器把它作为“建议”列出，--fix 和“修复全部”不改标签名。\n"_s;
        QTest::newRow("unknown-attribute")
            << u"unknown-attribute"_s
            << u"unknown-attribute (warning): 标签不读这个属性\n\n"
               u"DedeCMS：\n  DedeCMS 的这个标签从不读这个属性，写了不起作用，常见于把别的标签的属性抄过来（如 list 的 row）。\n\n"
               u"例：\n  {dede:list row='10'}…{/dede:list}\n\n"
               u"改正：\n  删掉它，或改用这个标签认得的属性（list 用 pagesize）。改名只是建议：编辑器把它作为“建议”列出，"
               u"--fix 和“修复全部”不改属性名。\n"_s;
    }

    void renamesAreSuggestions()
    {
        QFETCH(QString, rule);
        QFETCH(QString, explanation);
        // RuleExplanation joins the heading, the DedeCMS section, the example and the correct form
        // as these strings show, ending with a newline.
        QCOMPARE(RuleExplanation(*FindCheckRule(rule)), explanation);
    }

    // One rule is checked part by part: the heading line gives id, severity in parentheses and
    // title, and each section header is followed by a body indented two spaces, a multi-line
    // example indented line by line.
    void explanationHasEveryPart()
    {
        const QString text = RuleExplanation(*FindCheckRule(u"missing-slash"));
        QVERIFY2(text.startsWith(u"missing-slash (error): 单标签没有以 /} 结尾\n"), qPrintable(text));
        QVERIFY(text.contains(u"\nDedeCMS：\n  "));
        QVERIFY(text.contains(u"\n例：\n  {dede:field.description}\n  <p>更多内容</p>\n"));
        QVERIFY(text.contains(u"\n改正：\n  写成 {dede:field.description/}。\n"));
    }
};

// Runs without an application object; the temporary folders need none.
QTEST_APPLESS_MAIN(CheckRulesTest)
#include "tst_checkrules.moc"
