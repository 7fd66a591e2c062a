#include "core/TemplateFixes.h"

#include "core/FindingFilter.h"

#include <algorithm>
#include <map>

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

} // namespace

FixedText ApplyFixes(QStringView text, const QList<Finding> &findings)
{
    // The findings with a fix that can be made, last first.
    struct Candidate {
        QList<TextEdit> edits; // in the text's order
    };
    QList<Candidate> candidates;
    for (const Finding &finding : findings) {
        if (finding.fix.isEmpty())
            continue;
        QList<TextEdit> edits = sortedByStart(finding.fix);
        if (inOrderInside(edits, text.size()))
            candidates.append({std::move(edits)});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.edits.first().start > b.edits.first().start;
    });

    FixedText result;
    TakenEdits taken;
    QList<TextEdit> edits;
    for (const Candidate &candidate : std::as_const(candidates)) {
        if (std::any_of(candidate.edits.cbegin(), candidate.edits.cend(),
                        [&taken](const TextEdit &edit) { return taken.clashes(edit); }))
            continue;
        for (const TextEdit &edit : candidate.edits) {
            taken.take(edit);
            edits.append(edit);
        }
        ++result.fixed;
    }

    // Every edit's offsets are in the original text: the pieces between them are copied in order.
    edits = sortedByStart(std::move(edits));
    qsizetype copied = 0;
    result.text.reserve(text.size());
    for (const TextEdit &edit : std::as_const(edits)) {
        result.text += text.sliced(copied, edit.start - copied);
        result.text += edit.replacement;
        copied = endOf(edit);
    }
    result.text += text.sliced(copied);
    return result;
}

FixedText FixTemplate(QStringView text, HeaderBytes bytes, QStringView path, const CheckSettings &settings)
{
    FixedText result{text.toString(), 0};
    for (int pass = 0; pass < kMaxFixPasses; ++pass) {
        FindingFilter filter(result.text, settings);
        QList<Finding> kept;
        CheckTemplateFile(result.text, bytes, path, [&filter, &kept](const Finding &finding) {
            if (finding.fix.isEmpty())
                return true;
            if (std::optional<Finding> left = filter.apply(finding))
                kept.append(std::move(*left));
            return true;
        });
        FixedText fixedNow = ApplyFixes(result.text, kept);
        if (fixedNow.fixed == 0)
            break;
        result.text = std::move(fixedNow.text);
        result.fixed += fixedNow.fixed;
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
