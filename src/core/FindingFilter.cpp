#include "core/FindingFilter.h"

#include "core/CheckRules.h"
#include "core/TagRules.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kCommentOpen = u"<!--"_s;
const QString kCommentClose = u"-->"_s;
const QString kPrefix = u"vellumark-"_s;

// A place in the text, as the checker counts lines and columns: LF, CR LF and a lone CR end a
// line; a surrogate pair is one character.
struct Cursor {
    qsizetype offset = 0;
    int line = 1;
    int column = 1;

    // Steps over one character; false at the end of the text.
    bool step(QStringView text)
    {
        if (offset >= text.size())
            return false;
        const char16_t u = text[offset].unicode();
        if (u == u'\n' || (u == u'\r' && (offset + 1 >= text.size() || text[offset + 1] != u'\n'))) {
            ++line;
            column = 1;
        } else if (u == u'\r') {
            // the CR of a CR LF: the LF ends the line
        } else if (!(QChar::isLowSurrogate(u) && offset > 0 && QChar::isHighSurrogate(text[offset - 1].unicode()))) {
            ++column;
        }
        ++offset;
        return true;
    }

    void moveTo(QStringView text, qsizetype target)
    {
        while (offset < target && step(text)) {
        }
    }

    // Moves to the line and column, or as near as the text allows.
    void moveTo(QStringView text, int toLine, int toColumn)
    {
        if (line > toLine || (line == toLine && column > toColumn))
            *this = Cursor();
        while ((line < toLine || (line == toLine && column < toColumn)) && step(text)) {
        }
        // A low surrogate shares its column with the high one before it.
    }
};

bool isDirectiveChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || c == u'-';
}

bool isIdentifierPart(QChar c)
{
    return c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || c.unicode() >= 0x80;
}

} // namespace

FindingFilter::FindingFilter(QStringView text, const CheckSettings &settings) : m_text(text), m_settings(settings)
{
    readComments();
}

void FindingFilter::readComments()
{
    static const QRegularExpression separators(u"[,\\s]+"_s);
    Cursor cursor;
    State state;
    qsizetype from = 0;
    // Directives are rare and comments are not: the prefix is looked for (a long needle, which
    // the search skips through quickly), then the "<!--" and white space before it.
    for (qsizetype at = m_text.indexOf(kPrefix); at >= 0; at = m_text.indexOf(kPrefix, at + 1)) {
        qsizetype open = at;
        while (open > 0 && m_text[open - 1].isSpace())
            --open;
        open -= kCommentOpen.size();
        if (open < from || m_text.sliced(open, kCommentOpen.size()) != kCommentOpen)
            continue;
        // The directive ends where its letters do; the "--" of "-->" is not part of it.
        qsizetype end = at + kPrefix.size();
        while (end < m_text.size() && isDirectiveChar(m_text[end])
               && !(m_text[end] == u'-' && (end + 1 >= m_text.size() || !(m_text[end + 1] >= u'a' && m_text[end + 1] <= u'z'))))
            ++end;
        const QStringView directive = m_text.sliced(at + kPrefix.size(), end - at - kPrefix.size());
        if (directive != u"disable-next-line" && directive != u"disable" && directive != u"enable")
            continue;
        const qsizetype close = m_text.indexOf(kCommentClose, end);
        if (close < 0)
            break;
        from = close + kCommentClose.size(); // what the comment holds is read no further
        QStringView body = m_text.sliced(end, close - end);
        if (const qsizetype reason = body.indexOf(u"--"); reason >= 0)
            body = body.first(reason);

        cursor.moveTo(m_text, open);
        const int line = cursor.line;
        const int column = cursor.column;
        QSet<QString> rules;
        for (const QString &name : body.toString().split(separators, Qt::SkipEmptyParts)) {
            if (FindCheckRule(name)) {
                rules.insert(name);
                continue;
            }
            QString message = u"<!-- vellumark-%1 --> 里的 \"%2\" 不是规则名"_s.arg(directive, name);
            if (const QString closest = ClosestRuleId(name); !closest.isEmpty())
                message += u"，是不是 %1？"_s.arg(closest);
            m_commentFindings.append(
                Finding{Severity::Warning, line, column, QString::fromUtf16(kUnknownRuleInComment), message, open});
        }
        const bool named = !body.trimmed().isEmpty();
        if (named && rules.isEmpty())
            continue; // only unknown names: nothing is switched off

        if (directive == u"disable-next-line") {
            cursor.moveTo(m_text, close + kCommentClose.size());
            m_skips.append(Skip{cursor.line + 1, rules});
            continue;
        }
        const bool disable = directive == u"disable";
        if (!named) {
            state.all = disable;
            state.rules.clear();
        } else if (disable == state.all) {
            // Switching off when all are off, or on when none are: the exceptions shrink.
            state.rules.subtract(rules);
        } else {
            state.rules.unite(rules);
        }
        m_changes.append(Change{line, column, state});
    }
}

bool FindingFilter::suppressedInline(const Finding &finding) const
{
    // The skips are in text order, so by line too.
    const auto lines = std::equal_range(m_skips.cbegin(), m_skips.cend(), Skip{finding.line, {}},
                                        [](const Skip &a, const Skip &b) { return a.line < b.line; });
    for (auto skip = lines.first; skip != lines.second; ++skip) {
        if (skip->rules.isEmpty() || skip->rules.contains(finding.rule))
            return true;
    }
    // The last change at or before the finding.
    const auto after = std::upper_bound(m_changes.cbegin(), m_changes.cend(), finding, [](const Finding &f, const Change &c) {
        return f.line < c.line || (f.line == c.line && f.column < c.column);
    });
    if (after == m_changes.cbegin())
        return false;
    return std::prev(after)->state.suppresses(finding.rule);
}

qsizetype FindingFilter::offsetAt(int line, int column)
{
    Cursor cursor{m_offset, m_line, m_column};
    cursor.moveTo(m_text, line, column);
    m_offset = cursor.offset;
    m_line = cursor.line;
    m_column = cursor.column;
    return m_offset;
}

// A function or tag the checker does not know that the site's settings name (the finding stands
// where the name is written), or flag letters the site added.
bool FindingFilter::definedBySite(const Finding &finding)
{
    if (finding.rule == u"bad-value")
        return flagsDefinedBySite(finding);
    if (finding.rule == u"unknown-tag" || finding.rule == u"custom-tag") {
        if (m_settings.tags.isEmpty())
            return false;
        const qsizetype start = offsetAt(finding.line, finding.column);
        qsizetype end = start;
        while (end < m_text.size() && m_text[end] != u'.' && m_text[end] != u'/' && m_text[end] != u'}'
               && !m_text[end].isSpace())
            ++end;
        return m_settings.tags.contains(m_text.sliced(start, end - start).toString().toLower());
    }
    if (finding.rule != u"unknown-function" || m_settings.functions.isEmpty())
        return false;
    const qsizetype start = offsetAt(finding.line, finding.column);
    qsizetype end = start;
    while (end < m_text.size() && isIdentifierPart(m_text[end]))
        ++end;
    return m_settings.functions.contains(m_text.sliced(start, end - start).toString().toLower());
}

// A flag value whose letters are all DedeCMS's or the site's: the finding stands at the value,
// after "flag=", "att=" or "noflag=".
bool FindingFilter::flagsDefinedBySite(const Finding &finding)
{
    if (m_settings.flags.isEmpty())
        return false;
    const qsizetype start = offsetAt(finding.line, finding.column);
    qsizetype before = start;
    while (before > 0 && m_text[before - 1].isSpace())
        --before;
    if (before == 0 || m_text[before - 1] != u'=')
        return false;
    --before;
    while (before > 0 && m_text[before - 1].isSpace())
        --before;
    qsizetype nameStart = before;
    while (nameStart > 0 && isIdentifierPart(m_text[nameStart - 1]))
        --nameStart;
    const QString name = m_text.sliced(nameStart, before - nameStart).toString().toLower();
    if (name != u"flag" && name != u"att" && name != u"noflag")
        return false;
    static const QStringList known = [] {
        const TagRule *arclist = FindTagRule(u"arclist");
        const AttributeRule *flag = arclist ? FindAttributeRule(*arclist, u"flag") : nullptr;
        return flag ? flag->choices : QStringList();
    }();
    qsizetype valueStart = start;
    qsizetype valueEnd = start;
    if (start < m_text.size() && (m_text[start] == u'\'' || m_text[start] == u'"')) {
        valueStart = start + 1;
        valueEnd = m_text.indexOf(m_text[start], valueStart);
        if (valueEnd < 0)
            return false;
    } else {
        while (valueEnd < m_text.size() && !m_text[valueEnd].isSpace() && m_text[valueEnd] != u'/' && m_text[valueEnd] != u'}')
            ++valueEnd;
    }
    for (QStringView part : m_text.sliced(valueStart, valueEnd - valueStart).tokenize(u',')) {
        part = part.trimmed();
        if (!part.isEmpty() && !known.contains(part) && !m_settings.flags.contains(part.toString()))
            return false;
    }
    return true;
}

std::optional<Finding> FindingFilter::apply(const Finding &finding)
{
    if (suppressedInline(finding) || definedBySite(finding))
        return std::nullopt;
    const auto level = m_settings.rules.constFind(finding.rule);
    if (level == m_settings.rules.cend())
        return finding;
    if (level->off)
        return std::nullopt;
    Finding changed = finding;
    changed.severity = level->severity;
    return changed;
}
