#include "core/ClosestName.h"

#include <QList>

#include <algorithm>
#include <array>

namespace {

// The edit distance (insertions, deletions, substitutions and swaps of neighbours), or any number
// above `limit` as soon as every way through the table costs more than it.
int BoundedEditDistance(QStringView a, QStringView b, int limit)
{
    // Three rows of the table: the one before the previous is needed for swaps. Names are short:
    // their rows live on the stack.
    constexpr qsizetype kOnStack = 64;
    std::array<int, kOnStack + 1> rows[3];
    QList<int> heap;
    int *beforePrevious = rows[0].data();
    int *previous = rows[1].data();
    int *current = rows[2].data();
    if (b.size() > kOnStack) {
        heap.resize(3 * (b.size() + 1));
        beforePrevious = heap.data();
        previous = beforePrevious + b.size() + 1;
        current = previous + b.size() + 1;
    }
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        int rowBest = current[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            int best = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, beforePrevious[j - 2] + 1);
            current[j] = best;
            rowBest = std::min(rowBest, best);
        }
        // A swap reaches back two rows: stop only when both rows are past the limit.
        if (rowBest > limit && i > 1 && *std::min_element(previous, previous + b.size() + 1) > limit)
            return limit + 1;
        std::swap(beforePrevious, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

} // namespace

int EditDistance(QStringView a, QStringView b)
{
    return BoundedEditDistance(a, b, int(std::max(a.size(), b.size())));
}

QString ClosestName(QStringView word, const QStringList &candidates, int maxEdits)
{
    QString best;
    int bestDistance = maxEdits + 1;
    for (const QString &candidate : candidates) {
        if (std::abs(candidate.size() - word.size()) >= bestDistance)
            continue;
        const int distance = BoundedEditDistance(word, candidate, bestDistance - 1);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

int TypoEdits(QStringView word)
{
    return std::max(1, int(word.size() / 4));
}
