#pragma once
// Reads a template text the way DedeCMS's template parser reads it and reports what DedeCMS would
// not read as written (errors), what it reads but ignores or misreads (warnings), and what is
// worth knowing (notes). The text is only read, never changed.

#include "core/TemplateTokens.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

enum class Severity { Error, Warning, Note };

// A change to the checked text: the characters from start (a QStringView offset, in UTF-16 code
// units) on, length of them, replaced by the replacement.
struct TextEdit {
    qsizetype start = 0;
    qsizetype length = 0;
    QString replacement;
    bool operator==(const TextEdit &) const = default;
};

struct Finding {
    Severity severity = Severity::Error;
    int line = 1;    // 1-based
    int column = 1;  // 1-based, in characters: a surrogate pair counts as one
    QString rule;    // a short stable id, e.g. "header-too-long", "unknown-attribute"
    QString message; // one line naming the tag, attribute or value concerned
    qsizetype offset = 0;  // where it is, as a QStringView offset into the checked text
    QList<TextEdit> fix = {}; // the mechanical fix, when there is exactly one; edits do not overlap
    // A change that is likely meant but not certain, such as another name for a misspelt one: the
    // author may mean a name the checker does not know (a site's own tag, field or attribute). It
    // is offered, never made by "vellumark check --fix". Edits do not overlap.
    QList<TextEdit> suggestion = {};
    // The tag the finding is on, as its opening and lower-case name ("{dede:arclist", "[field:title",
    // "{/dede:arclist"), or empty for one in the text between tags. With the rule it says which
    // finding this is in a changed text, where offsets have moved.
    QString tag = {};
    // An error on a header DedeCMS never reads as a tag (swallowed by a tag without its end, or
    // after the parse stops there): handed over only by CheckTemplateFileForFixes, for a fix
    // pass to know that it was there before a fix brings it to light.
    bool unread = false;
};

struct SiteStructure;

// The names a site adds to what the checker knows.
struct KnownNames {
    // Fields a row template may read besides the common ones, lower case: those of the site's
    // content models.
    QSet<QString> fields;
    // The site's tags (include/taglib), functions (extend.func.php, helpers) and cfg_ variables
    // (sysconfig, config.cache.inc.php), lower case: none of them is taken for a misspelling.
    QSet<QString> tags;
    QSet<QString> functions;
    QSet<QString> globals;
    // Whether tags lists every tag the site has: a name neither DedeCMS's nor the site's is then
    // no tag at all (unknown-tag), not a tag of the site's own (custom-tag).
    bool allTags = false;
    // The site's template folder (templets/<style>), where {dede:include} looks too; or empty.
    QString templateFolder;
    // The site's columns and models, read from its database: typeid, channelid and addfields are
    // checked against them (rules/SiteRules.cpp). Null when the database was not read.
    std::shared_ptr<const SiteStructure> structure;
};

// Every finding in the text, in text order. Line breaks are LF, CR LF or a lone CR.
// Linear in the length of the text.
QList<Finding> CheckTemplate(QStringView text);
// The same, with header lengths measured in the bytes of the site's character set.
QList<Finding> CheckTemplate(QStringView text, HeaderBytes bytes);

// Takes each finding as soon as it is known; returns false to stop the check there.
using FindingReceiver = std::function<bool(const Finding &finding)>;

// The same findings in the same order, handed over one at a time while the text is read, so
// that a caller with a large text need not hold them all. Returns false when the receiver
// stopped the check.
bool CheckTemplate(QStringView text, const FindingReceiver &receive);

// The same, with header lengths measured in the bytes of the file's character set (DedeCMS
// measures them in the file's own bytes: a Chinese character is 3 in UTF-8, 2 in GBK).
bool CheckTemplate(QStringView text, HeaderBytes bytes, const FindingReceiver &receive);

// The same for a template file: one that DedeCMS's other template engine reads (by where it
// lies: the member centre, the admin panel's templates, templets/plus) gets one note and no
// other finding. `path` is the file's path as given, "/" or "\\" between folders.
bool CheckTemplateFile(QStringView text, HeaderBytes bytes, QStringView path, const FindingReceiver &receive);
// The same, knowing the site's own names as well.
bool CheckTemplateFile(QStringView text, HeaderBytes bytes, QStringView path, const KnownNames &names,
                       const FindingReceiver &receive);

// The same, handing over the errors on headers DedeCMS never reads as well, marked unread.
bool CheckTemplateFileForFixes(QStringView text, HeaderBytes bytes, QStringView path, const KnownNames &names,
                               const FindingReceiver &receive);

// "error", "warning" or "note".
QString SeverityName(Severity severity);
