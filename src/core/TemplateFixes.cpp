#include "core/TemplateFixes.h"

#include "core/FindingFilter.h"
#include "core/TemplateTokens.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

qsizetype endOf(const TextEdit &edit)
{
    return edit.start + edit.length;
}

// Edits in the text's order, inside the text, none overlapping another or starting where
// another starts.
bool inOrderInside(const QList<TextEdit> &edits, qsizetype size)
{
    qsizetype reached = -1;
    for (const TextEdit &edit : edits) {
        if (edit.start <= reached || edit.length < 0 || edit.start > size - edit.length)
            return false;
        reached = std::max(edit.start, endOf(edit) - 1);
    }
    return true;
}

QList<TextEdit> sortedByStart(QList<TextEdit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) { return a.start < b.start; });
    return edits;
}

// The edits taken so far, by start, with their ends.
class TakenEdits {
public:
    bool clashes(const TextEdit &edit) const
    {
        const auto next = m_ends.lower_bound(edit.start);
        if (next != m_ends.cend() && (next->first == edit.start || next->first < endOf(edit)))
            return true;
        return next != m_ends.cbegin() && std::prev(next)->second > edit.start;
    }

    void take(const TextEdit &edit) { m_ends.emplace(edit.start, endOf(edit)); }

private:
    std::map<qsizetype, qsizetype> m_ends;
};

// What a fix pass checks the text with.
struct FixContext {
    HeaderBytes bytes;
    QStringView path;
    const CheckSettings &settings;
    const KnownNames &names;
};

// The place reached from `place` at `from` after the text up to `to`: LF, CR LF and a lone CR end
// a line; a surrogate pair is one character.
TextPlace walk(QStringView text, qsizetype from, qsizetype to, TextPlace place)
{
    for (qsizetype i = from; i < to; ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'\n' || (u == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
            ++place.line;
            place.column = 1;
        } else if (u == u'\r') {
            // the CR of a CR LF: the LF ends the line
        } else if (!(QChar::isLowSurrogate(u) && i > 0 && QChar::isHighSurrogate(text[i - 1].unicode()))) {
            ++place.column;
        }
    }
    return place;
}

// The findings whose fixes one pass makes: from the end of the text backwards, each finding's
// edits all or none, none clashing with an edit taken before. Their edits, in the text's order.
QList<Finding> chooseFixes(QStringView text, const QList<Finding> &findings)
{
    QList<Finding> candidates;
    for (const Finding &finding : findings) {
        if (finding.fix.isEmpty())
            continue;
        Finding sorted = finding;
        sorted.fix = sortedByStart(finding.fix);
        if (inOrderInside(sorted.fix, text.size()))
            candidates.append(std::move(sorted));
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Finding &a, const Finding &b) {
        return a.fix.first().start > b.fix.first().start;
    });

    QList<Finding> chosen;
    TakenEdits taken;
    for (const Finding &candidate : std::as_const(candidates)) {
        if (std::any_of(candidate.fix.cbegin(), candidate.fix.cend(),
                        [&taken](const TextEdit &edit) { return taken.clashes(edit); }))
            continue;
        for (const TextEdit &edit : candidate.fix)
            taken.take(edit);
        chosen.append(candidate);
    }
    std::reverse(chosen.begin(), chosen.end());
    return chosen;
}

// The chosen findings' edits, in the text's order.
QList<TextEdit> editsOf(const QList<Finding> &chosen)
{
    QList<TextEdit> edits;
    for (const Finding &finding : chosen)
        edits.append(finding.fix);
    return sortedByStart(std::move(edits));
}

// The text with the chosen findings' edits made (they do not clash). Every edit's offsets are in
// the original text: the pieces between them are copied in order.
QString applyChosen(QStringView text, const QList<Finding> &chosen)
{
    const QList<TextEdit> edits = editsOf(chosen);
    QString result;
    qsizetype copied = 0;
    result.reserve(text.size());
    for (const TextEdit &edit : std::as_const(edits)) {
        result += text.sliced(copied, edit.start - copied);
        result += edit.replacement;
        copied = endOf(edit);
    }
    result += text.sliced(copied);
    return result;
}

// ---- Fixes that make nothing worse ---------------------------------------------------------------
// A finding is told from the others by its rule and the tag it is on (Finding::tag), not by its
// place, which edits move: a text has a finding another lacks when it has more findings of that
// rule on tags of that name. Notes are left out: a fix may well bring one to light (titlelen read
// once its "＝" is an "=" is worth a note on its byte length), and they tell of nothing wrong.

using FindingCounts = QHash<QString, int>;

QString findingKey(const Finding &finding)
{
    return finding.rule + u'\n' + finding.tag;
}

// The reported findings of a text (those the settings and the template's comments leave): the
// errors and warnings counted, and those of them all with a fix.
// ---- Tags read as before ----------------------------------------------------------------------
// A fix is made in its own tag, or makes one: every other tag is to be read as it was. A tag is
// told by its tokens (TemplateTokens.h), their kinds, lengths, flags and places within it; not
// by whether its end tag is found further on, or whether it ends a body, which a fix elsewhere
// may well change.

struct TagReading {
    qsizetype start = 0;
    qsizetype end = 0; // just past its last token
    size_t digest = 0; // of its tokens
};

QList<TagReading> readTags(QStringView text)
{
    QList<TagReading> tags;
    bool inHeader = false;
    TokenizeTemplate(text, [&](const TemplateToken &token) {
        switch (token.kind) {
        case TokenKind::TagOpen:
        case TokenKind::EndTag:
            tags.append({token.start, token.end(), 0});
            inHeader = token.kind == TokenKind::TagOpen;
            break;
        case TokenKind::Text:
            inHeader = false;
            return true;
        case TokenKind::TagClose:
        case TokenKind::Cut:
            if (tags.isEmpty())
                return true;
            inHeader = false;
            break;
        default:
            if (!inHeader || tags.isEmpty())
                return true;
            break;
        }
        TagReading &tag = tags.last();
        tag.end = std::max(tag.end, token.end());
        const quint8 flags = token.flags & quint8(~(OpensBody | ClosesBody));
        tag.digest = qHashMulti(tag.digest, int(token.kind), int(token.space), int(token.reason), flags, token.quote,
                                token.start - tag.start, token.length);
        return true;
    });
    return tags;
}

struct CheckedText {
    FindingCounts counts;
    QList<Finding> fixable;
    QList<Finding> gained; // those beyond the counts of the text this one was made from
};

CheckedText checkForFixes(QStringView text, const FixContext &context, const FindingCounts *before)
{
    CheckedText checked;
    FindingFilter filter(text, context.settings);
    // Errors on what DedeCMS does not read yet count too: a fix that lets DedeCMS read it again
    // brings them to light, and adds none. They are not fixed while unread.
    CheckTemplateFileForFixes(text, context.bytes, context.path, context.names, [&](const Finding &finding) {
        std::optional<Finding> left = filter.apply(finding);
        if (!left)
            return true;
        if (left->severity != Severity::Note) {
            const int count = ++checked.counts[findingKey(*left)];
            if (before && count > before->value(findingKey(*left)))
                checked.gained.append(*left);
        }
        if (!left->fix.isEmpty() && !left->unread)
            checked.fixable.append(std::move(*left));
        return true;
    });
    return checked;
}

// Offsets in the text the chosen fixes made, taken back to the text they were made in: an offset
// inside an edit's new text is the edit's start. Built once for a set of fixes, each look-up is
// a binary search.
class OriginalOffsets {
public:
    explicit OriginalOffsets(const QList<Finding> &chosen)
    {
        qsizetype shift = 0; // the new text's length less the old one's, up to here
        for (const Finding &finding : chosen) {
            for (const TextEdit &edit : finding.fix) {
                m_edits.append({edit.start + shift, edit.start, edit.replacement.size(), shift});
                shift += edit.replacement.size() - edit.length;
            }
        }
        m_shift = shift;
    }

    qsizetype operator()(qsizetype offset) const
    {
        const auto after = std::upper_bound(m_edits.cbegin(), m_edits.cend(), offset,
                                            [](qsizetype at, const Moved &edit) { return at < edit.newStart; });
        if (after == m_edits.cbegin())
            return offset;
        const Moved &edit = *std::prev(after);
        if (offset < edit.newStart + edit.newLength)
            return edit.start;
        const qsizetype shift = after == m_edits.cend() ? m_shift : after->shiftBefore;
        return offset - shift;
    }

private:
    struct Moved {
        qsizetype newStart;
        qsizetype start;
        qsizetype newLength;
        qsizetype shiftBefore;
    };
    QList<Moved> m_edits;
    qsizetype m_shift = 0;
};

// One pass's fixes, less those that would give the text a finding it lacks. The fixes of one rule
// are alike and seldom harm the text together with another rule's: they are tried rule by rule.
// Within a rule whose fixes harm it, a fix mostly harms the tag it is made in, or one it makes:
// the fix whose edits hold a gained finding's place, or else the fixes on either side of it, are
// suspected and left out, and the others tried together; a few suspects are tried again in
// halving groups. When the others alone still gain a finding, every fix of the rule is. Each try
// checks the whole text: the tries are counted, and past their number a group not yet found good
// is left out.
class PassSifter {
public:
    PassSifter(QStringView text, const FixContext &context, const CheckedText &input)
        : m_text(text), m_context(context), m_input(input),
          m_maxTries(int(std::clamp<qsizetype>(kTriedCharacters / std::max<qsizetype>(text.size(), 1), 8, 48))) {}

    // The fixes kept, and the text they make, checked.
    struct Result {
        QList<Finding> kept;
        QString text;
        CheckedText checked;
    };

    Result sift(const QList<Finding> &chosen)
    {
        m_best = {chosen, applyChosen(m_text, chosen), {}};
        m_best.checked = check(m_best.text, chosen);
        if (m_best.checked.gained.isEmpty())
            return m_best;
        restart();
        QStringList rules;
        QHash<QString, QList<Finding>> byRule;
        for (const Finding &finding : chosen) {
            if (!byRule.contains(finding.rule))
                rules.append(finding.rule);
            byRule[finding.rule].append(finding);
        }
        for (const QString &rule : std::as_const(rules))
            siftRule(byRule.value(rule));
        return m_best;
    }

private:
    // Keeps what can be kept of one rule's fixes (in the text's order).
    void siftRule(const QList<Finding> &group)
    {
        if (tryAdding(group) || m_lastGained.isEmpty())
            return;
        QSet<qsizetype> suspects;
        const OriginalOffsets originalOffset(m_lastTried);
        for (const Finding &gained : std::as_const(m_lastGained)) {
            const qsizetype at = originalOffset(gained.offset);
            const auto after = std::upper_bound(group.cbegin(), group.cend(), at, [](qsizetype offset, const Finding &finding) {
                return offset < finding.fix.first().start;
            });
            const qsizetype next = after - group.cbegin();
            if (next > 0 && at <= endOf(group[next - 1].fix.last())) {
                suspects.insert(next - 1);
                continue;
            }
            if (next > 0)
                suspects.insert(next - 1);
            if (next < group.size())
                suspects.insert(next);
        }
        QList<Finding> others;
        QList<Finding> suspected;
        for (qsizetype index = 0; index < group.size(); ++index)
            (suspects.contains(index) ? suspected : others).append(group[index]);
        if (!tryAdding(others))
            sortOut(group);
        else if (suspected.size() <= kSuspectsTriedAgain)
            sortOut(suspected);
    }

    static constexpr qsizetype kTriedCharacters = 16 * 1024 * 1024;
    static constexpr qsizetype kSuspectsTriedAgain = 16;

    // The text the fixes made, checked: its gained findings, and a finding on each tag the fixes
    // did not touch that is now read otherwise.
    CheckedText check(const QString &text, const QList<Finding> &made)
    {
        ++m_tries;
        CheckedText checked = checkForFixes(text, m_context, &m_input.counts);
        if (m_inputTags.isEmpty())
            m_inputTags = readTags(m_text);
        QHash<qsizetype, size_t> nowAt;
        for (const TagReading &tag : readTags(text))
            nowAt.insert(tag.start, tag.digest);
        const QList<TextEdit> edits = editsOf(made);
        qsizetype next = 0;
        qsizetype shift = 0;
        for (const TagReading &tag : std::as_const(m_inputTags)) {
            while (next < edits.size() && endOf(edits[next]) < tag.start) {
                shift += edits[next].replacement.size() - edits[next].length;
                ++next;
            }
            if (next < edits.size() && edits[next].start <= tag.end)
                continue; // touched
            const auto now = nowAt.constFind(tag.start + shift);
            if (now == nowAt.cend() || *now != tag.digest) {
                Finding changed;
                changed.rule = u"tag-read-otherwise"_s;
                changed.offset = tag.start + shift;
                checked.gained.append(changed);
            }
        }
        return checked;
    }

    void restart()
    {
        m_kept.clear();
        m_best = {{}, m_text.toString(), m_input};
        m_best.checked.gained.clear();
    }

    // Keeps the group with the fixes kept so far when together they gain nothing.
    bool tryAdding(const QList<Finding> &group)
    {
        m_lastGained.clear();
        if (group.isEmpty())
            return true;
        if (m_tries >= m_maxTries)
            return false;
        QList<Finding> together = m_kept + group;
        std::sort(together.begin(), together.end(), [](const Finding &a, const Finding &b) {
            return a.fix.first().start < b.fix.first().start;
        });
        QString text = applyChosen(m_text, together);
        CheckedText checked = check(text, together);
        if (!checked.gained.isEmpty()) {
            m_lastTried = std::move(together);
            m_lastGained = std::move(checked.gained);
            return false;
        }
        m_kept = together;
        m_best = {together, std::move(text), std::move(checked)};
        return true;
    }

    // Keeps what can be kept of the group: the whole, or of each half.
    void sortOut(const QList<Finding> &group)
    {
        if (tryAdding(group) || group.size() < 2)
            return;
        const qsizetype half = group.size() / 2;
        sortOut(group.first(half));
        sortOut(group.sliced(half));
    }

    QStringView m_text;
    const FixContext &m_context;
    const CheckedText &m_input;
    const int m_maxTries;
    int m_tries = 0;
    QList<Finding> m_kept;
    Result m_best;
    QList<TagReading> m_inputTags; // the text's tags, read once there is a try to compare with
    // The fixes of the last try that gained findings, and those findings.
    QList<Finding> m_lastTried;
    QList<Finding> m_lastGained;
};

} // namespace

FixedText ApplyFixes(QStringView text, const QList<Finding> &findings)
{
    const QList<Finding> chosen = chooseFixes(text, findings);
    return {applyChosen(text, chosen), chosen.size(), {editsOf(chosen)}};
}

FixedText FixTemplate(QStringView text, HeaderBytes bytes, QStringView path, const CheckSettings &settings,
                      const KnownNames &names)
{
    const FixContext context{bytes, path, settings, names};
    FixedText result{text.toString(), 0};
    CheckedText checked = checkForFixes(result.text, context, nullptr);
    // A fix left out is tried again after a pass that made others, in the text they made: what
    // harmed there may not harm here, and a second FixTemplate would find it so.
    for (int pass = 0; pass < kMaxFixPasses; ++pass) {
        const QList<Finding> chosen = chooseFixes(result.text, checked.fixable);
        if (chosen.isEmpty())
            break;
        PassSifter sifter(result.text, context, checked);
        PassSifter::Result sifted = sifter.sift(chosen);
        if (sifted.kept.isEmpty())
            break;
        result.text = std::move(sifted.text);
        result.fixed += sifted.kept.size();
        result.passes.append(editsOf(sifted.kept));
        checked = std::move(sifted.checked);
        checked.gained.clear();
    }
    return result;
}

TextPlace PlaceOf(QStringView text, const Finding &finding, qsizetype offset)
{
    const TextPlace known{finding.line, finding.column};
    if (offset >= finding.offset)
        return walk(text, finding.offset, offset, known);
    // Before the finding: from the start of the offset's line, which is as many lines up as
    // there are line ends between it and the finding.
    qsizetype lineStart = offset;
    while (lineStart > 0 && text[lineStart - 1] != u'\n' && text[lineStart - 1] != u'\r')
        --lineStart;
    const int linesBetween = walk(text, lineStart, finding.offset, {}).line - 1;
    return walk(text, lineStart, offset, {known.line - linesBetween, 1});
}
