#include "core/TemplateFixes.h"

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
