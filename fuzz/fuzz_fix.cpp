// The checker's fixes (FixTemplate) on any text, read as UTF-8 (invalid sequences become U+FFFD).
// Whatever comes in:
// - the fixed text has no error or warning the text lacked: none of a rule on a tag (its opening
//   and lower-case name, Finding::tag) beyond the number of them the text had;
// - fixing the fixed text again changes nothing;
// - every tag of the text that no fix touched is read by the tokenizer, where it now stands, as
//   it was read before: the same tokens, of the same lengths, at the same places within it.
#include "core/CheckSettings.h"
#include "core/TemplateChecker.h"
#include "core/TemplateFixes.h"
#include "core/TemplateTokens.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail, const QString &text, const QString &fixed)
{
    std::fprintf(stderr, "fuzz_fix: %s: %s\n--- text (%lld characters):\n%s\n--- fixed:\n%s\n", what,
                 qUtf8Printable(detail), static_cast<long long>(text.size()), qUtf8Printable(text),
                 qUtf8Printable(fixed));
    std::abort();
}

// The errors and warnings, counted by rule and tag, those on headers DedeCMS never reads among
// them: a fix elsewhere may bring one of those to light, and it was there all along.
QHash<QString, int> counted(const QString &text)
{
    QHash<QString, int> counts;
    CheckTemplateFileForFixes(text, HeaderBytes::Utf8, u"index.htm", KnownNames{}, [&counts](const Finding &finding) {
        if (finding.severity != Severity::Note)
            ++counts[finding.rule + u" on "_s + (finding.tag.isEmpty() ? u"the text"_s : finding.tag)];
        return true;
    });
    return counts;
}

// A tag as the tokenizer reads it: its tokens, each with its place relative to the tag's start.
struct Tag {
    qsizetype start = 0;
    qsizetype end = 0; // just past its last token
    QList<TemplateToken> tokens;
};

// The flags a fix elsewhere may change without the tag being read otherwise: whether its end tag
// is found further on, whether it ends a body.
constexpr quint8 kFlagsOfTheTagItself = quint8(~(OpensBody | ClosesBody));

QList<Tag> tagsOf(const QString &text)
{
    QList<Tag> tags;
    bool inHeader = false;
    for (TemplateToken token : TokenizeTemplate(text)) {
        token.flags &= kFlagsOfTheTagItself;
        switch (token.kind) {
        case TokenKind::Text:
            inHeader = false;
            break;
        case TokenKind::TagOpen:
            tags.append({token.start, token.end(), {}});
            inHeader = true;
            break;
        case TokenKind::EndTag:
            tags.append({token.start, token.end(), {}});
            inHeader = false;
            break;
        case TokenKind::TagClose:
            inHeader = false;
            break;
        default:
            break;
        }
        if (tags.isEmpty() || (!inHeader && token.kind != TokenKind::TagClose && token.kind != TokenKind::EndTag
                               && token.kind != TokenKind::Cut))
            continue;
        Tag &tag = tags.last();
        tag.end = std::max(tag.end, token.end());
        token.start -= tag.start;
        tag.tokens.append(token);
    }
    return tags;
}

// Follows each tag of the text through the passes' edits: where it now starts, or -1 once an edit
// touched it (lay inside it, or at its start or end).
QList<qsizetype> followed(const QList<Tag> &tags, const QList<QList<TextEdit>> &passes)
{
    QList<qsizetype> starts;
    for (const Tag &tag : tags) {
        qsizetype start = tag.start;
        qsizetype end = tag.end;
        for (const QList<TextEdit> &edits : passes) {
            qsizetype shift = 0;
            bool touched = false;
            for (const TextEdit &edit : edits) {
                if (edit.start + edit.length < start) {
                    shift += edit.replacement.size() - edit.length;
                    continue;
                }
                touched = edit.start <= end;
                break;
            }
            if (touched) {
                start = -1;
                break;
            }
            start += shift;
            end += shift;
        }
        starts.append(start);
    }
    return starts;
}

QString described(const Tag &tag, const QString &text)
{
    QString out;
    for (const TemplateToken &token : tag.tokens)
        out += u"%1@%2+%3:%4 "_s.arg(int(token.kind)).arg(token.start).arg(token.length).arg(token.flags);
    return out + u'"' + text.mid(tag.start, tag.end - tag.start) + u'"';
}

void check(const QString &text)
{
    const CheckSettings settings;
    const FixedText fixed = FixTemplate(text, HeaderBytes::Utf8, u"index.htm", settings);

    const QHash<QString, int> before = counted(text);
    const QHash<QString, int> after = counted(fixed.text);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.value() > before.value(it.key()))
            fail("a finding the text lacked", it.key(), text, fixed.text);
    }

    const FixedText again = FixTemplate(fixed.text, HeaderBytes::Utf8, u"index.htm", settings);
    if (again.text != fixed.text)
        fail("a second fix changes the text", again.text, text, fixed.text);

    const QList<Tag> tags = tagsOf(text);
    const QList<qsizetype> starts = followed(tags, fixed.passes);
    QHash<qsizetype, Tag> fixedTags;
    for (const Tag &tag : tagsOf(fixed.text))
        fixedTags.insert(tag.start, tag);
    for (qsizetype index = 0; index < tags.size(); ++index) {
        if (starts[index] < 0)
            continue;
        const auto found = fixedTags.constFind(starts[index]);
        if (found == fixedTags.cend())
            fail("a tag no fix touched is no longer read", described(tags[index], text), text, fixed.text);
        if (found->tokens != tags[index].tokens)
            fail("a tag no fix touched is read otherwise",
                 described(tags[index], text) + u" now "_s + described(*found, fixed.text), text, fixed.text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096)
        return 0; // each input is checked many times over: short texts find as much, faster
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
