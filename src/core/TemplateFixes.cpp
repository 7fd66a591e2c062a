#include "core/TemplateFixes.h"

#include "core/FindingFilter.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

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

// The text with the chosen findings' edits made (they do not clash). Every edit's offsets are in
// the original text: the pieces between them are copied in order.
QString applyChosen(QStringView text, const QList<Finding> &chosen)
{
    QList<TextEdit> edits;
    for (const Finding &finding : chosen)
        edits.append(finding.fix);
    edits = sortedByStart(std::move(edits));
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
struct CheckedText {
    FindingCounts counts;
    QList<Finding> fixable;
    QList<Finding> gained; // those beyond the counts of the text this one was made from
};

CheckedText checkForFixes(QStringView text, const FixContext &context, const FindingCounts *before)
{
    CheckedText checked;
    FindingFilter filter(text, context.settings);
    CheckTemplateFile(text, context.bytes, context.path, context.names, [&](const Finding &finding) {
        std::optional<Finding> left = filter.apply(finding);
        if (!left)
            return true;
        if (left->severity != Severity::Note) {
            const int count = ++checked.counts[findingKey(*left)];
            if (before && count > before->value(findingKey(*left)))
                checked.gained.append(*left);
        }
        if (!left->fix.isEmpty())
            checked.fixable.append(std::move(*left));
        return true;
    });
    return checked;
}

// Where an offset in the text the chosen fixes made lies in the text they were made in: an offset
// inside an edit's new text is the edit's start.
qsizetype originalOffset(const QList<Finding> &chosen, qsizetype offset)
{
    QList<TextEdit> edits;
    for (const Finding &finding : chosen)
        edits.append(finding.fix);
    edits = sortedByStart(std::move(edits));
    qsizetype shift = 0; // the new text's length less the old one's, up to here
    for (const TextEdit &edit : std::as_const(edits)) {
        const qsizetype newStart = edit.start + shift;
        if (offset < newStart)
            break;
        if (offset < newStart + edit.replacement.size())
            return edit.start;
        shift += edit.replacement.size() - edit.length;
    }
    return offset - shift;
}

// One pass's fixes, less those that would give the text a finding it lacks. The fixes near each
// gained finding are suspected first (a fix mostly harms the tag it is made in, or makes one);
// then the suspects, and if need be all the fixes, are tried in halving groups. Each try checks
// the whole text, so the tries are counted: past kMaxTries a group not yet found good is left out.
class PassSifter {
public:
    PassSifter(QStringView text, const FixContext &context, const CheckedText &input)
        : m_text(text), m_context(context), m_input(input) {}

    // The fixes kept and the text they make, checked.
    struct Result {
        QList<Finding> kept;
        QString text;
        CheckedText checked;
    };

    Result sift(const QList<Finding> &chosen)
    {
        Result all{chosen, applyChosen(m_text, chosen), {}};
        all.checked = check(all.text);
        if (all.checked.gained.isEmpty())
            return all;

        // The fixes nearest each gained finding, before and after it.
        QList<qsizetype> starts;
        for (const Finding &finding : chosen)
            starts.append(finding.fix.first().start);
        QSet<qsizetype> suspects;
        for (const Finding &gained : std::as_const(all.checked.gained)) {
            const qsizetype at = originalOffset(chosen, gained.offset);
            const auto after = std::lower_bound(starts.cbegin(), starts.cend(), at);
            if (after != starts.cend())
                suspects.insert(after - starts.cbegin());
            if (after != starts.cbegin())
                suspects.insert(after - starts.cbegin() - 1);
        }
        QList<Finding> innocent;
        QList<Finding> suspected;
        for (qsizetype index = 0; index < chosen.size(); ++index)
            (suspects.contains(index) ? suspected : innocent).append(chosen[index]);

        m_kept = {};
        m_best = {{}, m_text.toString(), m_input};
        m_best.checked.gained.clear();
        if (!tryAdding(innocent)) {
            // The harm lies elsewhere: every fix is tried afresh.
            m_kept = {};
            m_best = {{}, m_text.toString(), m_input};
            m_best.checked.gained.clear();
            sortOut(chosen);
            return m_best;
        }
        sortOut(suspected);
        return m_best;
    }

private:
    static constexpr int kMaxTries = 32;

    CheckedText check(const QString &text)
    {
        ++m_tries;
        return checkForFixes(text, m_context, &m_input.counts);
    }

    // Keeps the group with the fixes kept so far when together they gain nothing.
    bool tryAdding(const QList<Finding> &group)
    {
        if (group.isEmpty() || m_tries >= kMaxTries)
            return group.isEmpty();
        QList<Finding> together = m_kept + group;
        std::sort(together.begin(), together.end(), [](const Finding &a, const Finding &b) {
            return a.fix.first().start < b.fix.first().start;
        });
        QString text = applyChosen(m_text, together);
        CheckedText checked = check(text);
        if (!checked.gained.isEmpty())
            return false;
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
    int m_tries = 0;
    QList<Finding> m_kept;
    Result m_best;
};

} // namespace

FixedText ApplyFixes(QStringView text, const QList<Finding> &findings)
{
    const QList<Finding> chosen = chooseFixes(text, findings);
    return {applyChosen(text, chosen), chosen.size()};
}

FixedText FixTemplate(QStringView text, HeaderBytes bytes, QStringView path, const CheckSettings &settings,
                      const KnownNames &names)
{
    const FixContext context{bytes, path, settings, names};
    FixedText result{text.toString(), 0};
    CheckedText checked = checkForFixes(result.text, context, nullptr);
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
