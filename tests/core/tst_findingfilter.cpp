// What is left of the checker's findings after the template's own comments, the settings'
// rule levels and the site's function names: each case a template and the findings kept, as
// "line:rule:severity" in text order.
#include "core/CheckSettings.h"
#include "core/FindingFilter.h"
#include "core/TemplateChecker.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registers CheckSettings with Qt's meta-type system, so that settings_data() can declare a
// CheckSettings column and settings() can fetch it with QFETCH.
Q_DECLARE_METATYPE(CheckSettings)

namespace {

// Two lines that each set off one rule: missing-slash (error) and global-dollar (warning).
const QString kSlash = u"{dede:field.description}"_s;
const QString kDollar = u"{dede:global.$cfg_webname/}"_s;
// Because kDollar comes first, sorting by column in kept() puts global-dollar before missing-slash
// on any line that holds kBoth, and every expected list below uses that order for such a line.
const QString kBoth = kDollar + u" "_s + kSlash; // global-dollar at column 14, missing-slash at 29

// Runs the filter's whole path for one text: the checker's findings and the filter's findings
// about its own comments are merged and ordered by position, then each goes through apply(), which
// drops it or returns it, possibly with another severity.
QStringList kept(const QString &text, const CheckSettings &settings)
{
    // The filter reads its comments from the same text the checker sees, so comment lines and
    // finding lines are counted alike.
    FindingFilter filter(text, settings);
    QList<Finding> findings = CheckTemplate(text) + filter.commentFindings();
    // A stable sort keeps the checker's own order among findings at the same line and column.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding &a, const Finding &b) {
        return a.line < b.line || (a.line == b.line && a.column < b.column);
    });
    QStringList result;
    for (const Finding &finding : std::as_const(findings)) {
        // An empty result drops the finding; a present one is formatted with its possibly changed
        // severity, so a demoted error prints as "warning".
        if (const std::optional<Finding> left = filter.apply(finding))
            result.append(u"%1:%2:%3"_s.arg(left->line).arg(left->rule, SeverityName(left->severity)));
    }
    return result;
}

// Builds settings from rule levels and the site's function names only; every other field keeps its
// default, and the function names default to none.
CheckSettings withRules(const QHash<QString, RuleLevel> &rules, const QStringList &functions = {})
{
    CheckSettings settings;
    settings.rules = rules;
    for (const QString &name : functions)
        settings.functions.insert(name);
    return settings;
}

} // namespace

class FindingFilterTest : public QObject {
    Q_OBJECT

private slots:
    // Every row runs with default settings, so whatever is dropped is dropped by a comment in the
    // text alone.
    void comments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("kept");
        const QString nl = u"\n"_s;
        QTest::newRow("no comment") << kSlash + nl + kDollar
                                    << QStringList{u"1:missing-slash:error"_s, u"2:global-dollar:warning"_s};
        QTest::newRow("next line, one rule")
            << u"<!-- vellumark-disable-next-line missing-slash -->\n"_s + kSlash + nl + kSlash
            << QStringList{u"3:missing-slash:error"_s};
        QTest::newRow("next line, the other rule only")
            << u"<!-- vellumark-disable-next-line missing-slash -->\n"_s + kBoth
            << QStringList{u"2:global-dollar:warning"_s};
        QTest::newRow("next line, two rules with a comma")
            << u"<!-- vellumark-disable-next-line missing-slash,global-dollar -->\n"_s + kBoth << QStringList();
        // No space is needed after "<!--" or before "-->", and runs of spaces separate rule names
        // as a comma does.
        QTest::newRow("next line, two rules with spaces")
            << u"<!--vellumark-disable-next-line  global-dollar   missing-slash-->\n"_s + kBoth << QStringList();
        QTest::newRow("next line, every rule") << u"<!-- vellumark-disable-next-line -->\n"_s + kBoth + nl + kSlash
                                               << QStringList{u"3:missing-slash:error"_s};
        QTest::newRow("next line after a comment over two lines")
            << u"<!-- vellumark-disable-next-line\n     missing-slash -->\n"_s + kSlash
            << QStringList();
        // Text after " -- " is a reason, not rule names, so it brings no unknown-rule warning.
        QTest::newRow("next line with a reason")
            << u"<!-- vellumark-disable-next-line missing-slash -- the theme's own tag -->\n"_s + kSlash << QStringList();
        QTest::newRow("next line, CR LF and lone CR") << u"x\r\ny\r<!-- vellumark-disable-next-line -->\r\n"_s + kSlash
                                                      << QStringList();
        QTest::newRow("the comment's own line is not the next")
            << kSlash + u"<!-- vellumark-disable-next-line -->"_s << QStringList{u"1:missing-slash:error"_s};
        QTest::newRow("disable to enable")
            << kSlash + u"\n<!-- vellumark-disable missing-slash -->\n"_s + kSlash + nl + kBoth
                   + u"\n<!-- vellumark-enable missing-slash -->\n"_s + kSlash
            << QStringList{u"1:missing-slash:error"_s, u"4:global-dollar:warning"_s, u"6:missing-slash:error"_s};
        // A disable that names no rule covers every rule from the comment to the end of the text,
        // including the rest of its own line.
        QTest::newRow("disable to the end") << u"<!-- vellumark-disable -->"_s + kBoth + nl + kSlash << QStringList();
        QTest::newRow("disable takes effect where it stands")
            << kDollar + u"<!-- vellumark-disable -->"_s + kSlash << QStringList{u"1:global-dollar:warning"_s};
        QTest::newRow("every rule off, one back on")
            << u"<!-- vellumark-disable -->\n"_s + kBoth + u"\n<!-- vellumark-enable global-dollar -->\n"_s + kBoth
            << QStringList{u"4:global-dollar:warning"_s};
        QTest::newRow("enable with no rule ends every disable")
            << u"<!-- vellumark-disable missing-slash global-dollar -->\n"_s + kBoth + u"\n<!-- vellumark-enable -->\n"_s + kBoth
            << QStringList{u"4:global-dollar:warning"_s, u"4:missing-slash:error"_s};
        QTest::newRow("an unknown rule is reported and switches nothing off")
            << u"<!-- vellumark-disable-next-line missing-slahs -->\n"_s + kSlash
            << QStringList{u"1:unknown-rule-in-comment:warning"_s, u"2:missing-slash:error"_s};
        QTest::newRow("a known rule beside an unknown one still counts")
            << u"<!-- vellumark-disable-next-line nosuch, missing-slash -->\n"_s + kSlash
            << QStringList{u"1:unknown-rule-in-comment:warning"_s};
        QTest::newRow("other comments mean nothing")
            << u"<!-- vellumark: disable-next-line -->\n<!-- vellumark-disabled -->\n"_s + kSlash
            << QStringList{u"3:missing-slash:error"_s};
        // A comment with no "-->" switches nothing off, so both kSlash lines keep their errors.
        QTest::newRow("a comment never closed means nothing")
            << kSlash + u"\n<!-- vellumark-disable missing-slash\n"_s + kSlash
            << QStringList{u"1:missing-slash:error"_s, u"3:missing-slash:error"_s};
    }

    void comments()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, kept);
        QCOMPARE(::kept(text, CheckSettings()), kept);
    }

    // Each row brings its own settings; a directive comment takes part only where one is written
    // into the row's text.
    void settings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CheckSettings>("settings");
        QTest::addColumn<QStringList>("kept");
        // A rule set off drops its findings wherever they stand.
        QTest::newRow("a rule off") << kBoth << withRules({{u"missing-slash"_s, {.off = true}}})
                                    << QStringList{u"1:global-dollar:warning"_s};
        // Only the severity changes: the finding keeps its line and rule, and the sort still puts
        // it after global-dollar.
        QTest::newRow("an error made a warning")
            << kBoth << withRules({{u"missing-slash"_s, {.off = false, .severity = Severity::Warning}}})
            << QStringList{u"1:global-dollar:warning"_s, u"1:missing-slash:warning"_s};
        QTest::newRow("a warning made an error")
            << kBoth << withRules({{u"global-dollar"_s, {.off = false, .severity = Severity::Error}}})
            << QStringList{u"1:global-dollar:error"_s, u"1:missing-slash:error"_s};
        // The filter's own rule follows the settings too: "nosuch" brings no warning once
        // unknown-rule-in-comment is off, while missing-slash is still reported.
        QTest::newRow("the comments' own rule off")
            << u"<!-- vellumark-disable nosuch -->"_s + kSlash << withRules({{u"unknown-rule-in-comment"_s, {.off = true}}})
            << QStringList{u"1:missing-slash:error"_s};
        const QString calls = u"{dede:field.title function='my_cut(@me)'/}\n"
                              u"{dede:arclist}[field:title function=\"😀😀\" /]{/dede:arclist}{dede:field.title function='strlen(My_Date(nosuch(@me)))'/}"_s;
        QTest::newRow("functions the site does not name")
            << calls << withRules({})
            << QStringList{u"1:unknown-function:warning"_s, u"2:unknown-function:warning"_s, u"2:unknown-function:warning"_s};
        QTest::newRow("functions the site names, in any case")
            << calls << withRules({}, {u"my_cut"_s, u"my_date"_s}) << QStringList{u"2:unknown-function:warning"_s};
        // siteTags sets only the tags and leaves every other field at its default, unlike the rows
        // built with withRules.
        const QString tags = u"{dede:mywidget row='5'/}\n{dede:MyList}x{/dede:MyList}{dede:other.x/}"_s;
        CheckSettings siteTags;
        siteTags.tags = {u"mywidget"_s, u"mylist"_s};
        QTest::newRow("tags the site does not name")
            << tags << withRules({}) << QStringList{u"1:custom-tag:note"_s, u"2:custom-tag:note"_s, u"2:custom-tag:note"_s};
        QTest::newRow("tags the site names, in any case") << tags << siteTags << QStringList{u"2:custom-tag:note"_s};
    }

    void flags_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("no site letters") << QStringList() << QStringList{u"1:bad-value:warning"_s, u"2:bad-value:warning"_s};
        QTest::newRow("x added") << QStringList{u"x"_s} << QStringList{u"2:bad-value:warning"_s};
        QTest::newRow("x and y added") << QStringList{u"x"_s, u"y"_s} << QStringList();
    }

    void flags()
    {
        QFETCH(QStringList, flags);
        QFETCH(QStringList, kept);
        CheckSettings settings;
        for (const QString &letter : std::as_const(flags))
            settings.flags.insert(letter);
        const QString text = u"{dede:arclist flag = 'c,x'}x{/dede:arclist}\n{dede:arclist noflag=x,y row=1}x{/dede:arclist}"_s;
        QCOMPARE(::kept(text, settings), kept);
    }

    void settings()
    {
        QFETCH(QString, text);
        QFETCH(CheckSettings, settings);
        QFETCH(QStringList, kept);
        QCOMPARE(::kept(text, settings), kept);
    }
};

// Defines main() without creating a QApplication; these tests use no event loop and no widgets.
QTEST_APPLESS_MAIN(FindingFilterTest)
#include "tst_findingfilter.moc"
