// The template checker on any text: the input bytes read as UTF-8 (invalid sequences become
// U+FFFD, as a decoded file's would) and again as UTF-16 code units, lone surrogates included.
// Whatever comes in:
// - the checker neither crashes nor reads outside the text;
// - every finding's line is a line of the text (LF, CR LF and a lone CR end a line) and its column
//   a place on that line, at most one past its last character (a surrogate pair is one);
// - findings come in text order;
// - each has a rule id and a one-line message;
// - a fix's edits lie inside the text, in order without overlapping, and neither remove nor add a
//   line break.
#include "core/TemplateChecker.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const Finding &finding, const QString &text)
{
    std::fprintf(stderr, "fuzz_checker: %s: %d:%d %s %s: %s\nin %lld characters\n", what, finding.line,
                 finding.column, qUtf8Printable(SeverityName(finding.severity)), qUtf8Printable(finding.rule),
                 qUtf8Printable(finding.message), static_cast<long long>(text.size()));
    std::abort();
}

// The number of characters on each line, a surrogate pair counting as one.
QList<int> lineLengths(const QString &text)
{
    QList<int> lengths = {0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            lengths.append(0);
        else if (c == u'\r')
            continue; // the LF that follows ends the line
        else if (!(c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++lengths.last();
    }
    return lengths;
}

bool isRuleId(const QString &rule)
{
    if (rule.isEmpty())
        return false;
    for (const QChar c : rule) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
            return false;
    }
    return true;
}

void check(const QString &text)
{
    const QList<Finding> findings = CheckTemplate(text);
    const QList<int> lengths = lineLengths(text);
    int line = 1;
    int column = 1;
    for (const Finding &finding : findings) {
        if (finding.line < 1 || finding.line > lengths.size())
            fail("a line outside the text", finding, text);
        if (finding.column < 1 || finding.column > lengths.at(finding.line - 1) + 1)
            fail("a column outside its line", finding, text);
        if (finding.line < line || (finding.line == line && finding.column < column))
            fail("a finding before the one reported ahead of it", finding, text);
        line = finding.line;
        column = finding.column;
        if (finding.severity != Severity::Error && finding.severity != Severity::Warning
            && finding.severity != Severity::Note)
            fail("a finding of no known severity", finding, text);
        if (!isRuleId(finding.rule))
            fail("a rule id that is not lower-case letters, digits and dashes", finding, text);
        if (finding.message.isEmpty() || finding.message.contains(u'\n') || finding.message.contains(u'\r'))
            fail("a message that is empty or not on one line", finding, text);
        qsizetype reached = 0;
        for (const TextEdit &edit : finding.fix) {
            if (edit.start < reached || edit.length < 0 || edit.start > text.size() - edit.length)
                fail("a fix's edit outside the text or overlapping the one before", finding, text);
            const QStringView removed = QStringView(text).sliced(edit.start, edit.length);
            if (removed.contains(u'\n') || removed.contains(u'\r') || edit.replacement.contains(u'\n')
                || edit.replacement.contains(u'\r'))
                fail("a fix's edit that touches a line break", finding, text);
            reached = edit.start + std::max<qsizetype>(edit.length, 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));

    // Copied for the alignment of the code units.
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    check(QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size())));
    return 0;
}
