/*
 * Writes a rewritten template back in the encoding it was read in, and shows the change as a
 * unified diff. EncodeAsRead gives bytes only when encoding the text that was read reproduces the
 * file exactly, keeping a UTF-8 byte order mark if the file had one. UnifiedDiff splits both byte
 * arrays into lines and keeps the lines they share at the start and end. It finds the shortest
 * edit script for the middle with shortestEdits, or deletes and reinserts the whole middle when
 * more than kMaxDiffEdits edits would be needed. It then groups the edits into hunks with three
 * lines of context.
 */
#include "cli/TemplateRewrite.h"

#include "cli/Terminal.h"

#include <QList>
#include <QStringEncoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The UTF-8 byte order mark, put back ahead of the encoded text when the file began with it.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::optional<QByteArray> encode(const QString &text, const char *encoding)
{
    // Stateless, so each call starts fresh. hasError is set when a character cannot be written in
    // the encoding, and then nothing is returned.
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> EncodeAsRead(const QString &original, const QString &fixed, const QByteArray &bytes,
                                       const QString &encoding)
{
    // Any encoding other than "gbk" is written as UTF-8.
    const char *name = encoding == u"gbk" ? "GBK" : "UTF-8";
    const QByteArray mark = encoding == u"utf-8" && bytes.startsWith(kByteOrderMark) ? kByteOrderMark : QByteArray();
    const std::optional<QByteArray> again = encode(original, name);
    // If the text that was read does not encode back to the file's exact bytes, nothing is
    // returned, since writing the fixed text would change more than the rewrite did.
    if (!again || mark + *again != bytes)
        return std::nullopt;
    const std::optional<QByteArray> written = encode(fixed, name);
    if (!written)
        return std::nullopt;
    return mark + *written;
}

namespace {

// The lines of the bytes, each with its LF (the last one may have none).
QList<QByteArrayView> linesOf(const QByteArray &bytes)
{
    // An empty array gives no lines, and "a\nb" gives "a\n" and "b". The views point into bytes,
    // which must outlive the list.
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        lines.append(QByteArrayView(bytes).sliced(start, next - start));
        start = next;
    }
    return lines;
}

// The values are the diff's line marks; UnifiedDiff writes Same and Deleted lines with char(edit).
enum class Edit : char { Same = ' ', Deleted = '-', Inserted = '+' };

// The edit script from a[aFrom, aTo) to b[bFrom, bTo), the same lines kept: Myers's greedy
// search, each step's furthest points kept to walk back along. None past `limit` edits.
std::optional<QList<Edit>> shortestEdits(const QList<QByteArrayView> &a, qsizetype aFrom, qsizetype aTo,
                                         const QList<QByteArrayView> &b, qsizetype bFrom, qsizetype bTo, qsizetype limit)
{
    const qsizetype n = aTo - aFrom;
    const qsizetype m = bTo - bFrom;
    // Stops searching after limit steps. furthest covers diagonals -most-1 to most+1, so looking
    // at k-1 and k+1 never leaves the list.
    const qsizetype most = std::min(n + m, limit);
    QList<qsizetype> furthest(2 * most + 3, 0); // by diagonal k = x - y, at k + most + 1
    const qsizetype offset = most + 1;
    QList<QList<qsizetype>> steps; // each step's furthest points, diagonals -d to d
    for (qsizetype d = 0; d <= most; ++d) {
        bool reached = false; // the end
        for (qsizetype k = -d; k <= d; k += 2) {
            // Comes either down from diagonal k+1, keeping x (an inserted line of b), or right
            // from diagonal k-1, with x plus one (a deleted line of a), whichever reaches further.
            qsizetype x = k == -d || (k != d && furthest[offset + k - 1] < furthest[offset + k + 1])
                ? furthest[offset + k + 1]
                : furthest[offset + k - 1] + 1;
            qsizetype y = x - k;
            // Follows equal lines along the diagonal for free.
            while (x < n && y < m && a[aFrom + x] == b[bFrom + y]) {
                ++x;
                ++y;
            }
            furthest[offset + k] = x;
            reached = reached || (x >= n && y >= m);
        }
        // Keeps diagonals -d to d, indexed by k + d, for the walk back.
        steps.append(furthest.sliced(offset - d, 2 * d + 1));
        if (reached) {
            // Walk back from the end to the start.
            QList<Edit> edits;
            qsizetype x = n;
            qsizetype y = m;
            // Each step back decides, as the search did, whether it came down or right. It emits
            // the equal lines of that step's run, then the insertion or deletion, and jumps to the
            // point it came from. With a {"x"} and b {"y"} the end is reached at d 2, giving
            // Deleted then Inserted.
            for (qsizetype step = d; step > 0; --step) {
                const QList<qsizetype> &before = steps[step - 1]; // diagonals -(step-1) to step-1
                const auto at = [&](qsizetype k) { return before[k + step - 1]; };
                const qsizetype k = x - y;
                const bool down = k == -step || (k != step && at(k - 1) < at(k + 1));
                const qsizetype previousK = down ? k + 1 : k - 1;
                const qsizetype previousX = at(previousK);
                const qsizetype startX = down ? previousX : previousX + 1;
                while (x > startX) {
                    edits.append(Edit::Same);
                    --x;
                    --y;
                }
                edits.append(down ? Edit::Inserted : Edit::Deleted);
                x = previousX;
                y = previousX - previousK;
            }
            // At step 0 only the opening run of equal lines is left, where x equals y.
            while (x > 0) {
                edits.append(Edit::Same);
                --x;
            }
            std::reverse(edits.begin(), edits.end());
            return edits;
        }
    }
    return std::nullopt;
}

} // namespace

QByteArray UnifiedDiff(const QByteArray &name, const QByteArray &before, const QByteArray &after)
{
    // Equal contents give an empty diff, without even the header lines.
    if (before == after)
        return {};
    const QList<QByteArrayView> a = linesOf(before);
    const QList<QByteArrayView> b = linesOf(after);
    qsizetype prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix only counts lines the prefix has not taken: for a {"x\n"} and b {"x\n", "x\n"},
    // the prefix is 1 and the suffix 0.
    while (suffix < a.size() - prefix && suffix < b.size() - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    QList<Edit> edits(prefix, Edit::Same);
    if (const std::optional<QList<Edit>> middle =
            shortestEdits(a, prefix, a.size() - suffix, b, prefix, b.size() - suffix, kMaxDiffEdits)) {
        edits += *middle;
    } else {
        // Past kMaxDiffEdits the middle is shown as all of a's lines deleted and then all of b's
        // lines inserted.
        edits += QList<Edit>(a.size() - suffix - prefix, Edit::Deleted);
        edits += QList<Edit>(b.size() - suffix - prefix, Edit::Inserted);
    }
    edits += QList<Edit>(suffix, Edit::Same);

    constexpr qsizetype kContext = 3;
    const QByteArray shown = ShownName(name);
    QByteArray diff = "--- " + shown + "\n+++ " + shown + '\n';
    // Where each edit starts in a and in b.
    QList<qsizetype> aAt(edits.size() + 1, 0);
    QList<qsizetype> bAt(edits.size() + 1, 0);
    for (qsizetype index = 0; index < edits.size(); ++index) {
        aAt[index + 1] = aAt[index] + (edits[index] != Edit::Inserted ? 1 : 0);
        bAt[index + 1] = bAt[index] + (edits[index] != Edit::Deleted ? 1 : 0);
    }
    const auto range = [](qsizetype start, qsizetype count) {
        // "diff -u": a range of one line is its number alone; an empty one names the line before.
        const qsizetype first = count == 0 ? start : start + 1;
        return count == 1 ? QByteArray::number(first) : QByteArray::number(first) + ',' + QByteArray::number(count);
    };
    const auto line = [&](char mark, QByteArrayView text) {
        diff += mark;
        diff += text;
        // A last line without LF gets the marker diff -u writes.
        if (!text.endsWith('\n'))
            diff += "\n\\ No newline at end of file\n";
    };
    qsizetype index = 0;
    while (index < edits.size()) {
        while (index < edits.size() && edits[index] == Edit::Same)
            ++index;
        if (index == edits.size())
            break;
        // The hunk: from three lines before this change to three after the last change that
        // follows within six unchanged lines.
        const qsizetype start = std::max<qsizetype>(0, index - kContext);
        qsizetype end = index;
        for (;;) {
            while (end < edits.size() && edits[end] != Edit::Same)
                ++end;
            qsizetype same = end;
            while (same < edits.size() && edits[same] == Edit::Same)
                ++same;
            if (same == edits.size() || same - end > 2 * kContext) {
                // Three lines of trailing context, fewer at the end of the edits.
                end = std::min(edits.size(), end + kContext);
                break;
            }
            end = same;
        }
        diff += "@@ -" + range(aAt[start], aAt[end] - aAt[start]) + " +" + range(bAt[start], bAt[end] - bAt[start]) + " @@\n";
        for (qsizetype at = start; at < end; ++at) {
            // Inserted lines come from b; unchanged and deleted lines come from a.
            if (edits[at] == Edit::Inserted)
                line('+', b[bAt[at]]);
            else
                line(char(edits[at]), a[aAt[at]]);
        }
        index = end;
    }
    return diff;
}
