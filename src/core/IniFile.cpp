/*
 * Reads and writes a settings file in the layout QSettings uses for INI files. The bytes are
 * decoded as UTF-8, or as GBK when they are not UTF-8. readLine splits the text into logical
 * lines, and unescapedKey and unescapedValue undo the escapes. parse keeps the result as entries
 * in order of first appearance, with m_index mapping each full key ("section/key") to its
 * position. Each value is stored as written, so the "@..." forms survive, and the typed getters
 * and setters convert on access. serialize sorts and escapes the entries back into bytes.
 * UpdateIniFile runs the whole cycle under a lock file: read, parse or set aside, change,
 * serialize, replace.
 */
#include "core/IniFile.h"

#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// How long a rewrite waits for another program's lock on the file.
constexpr int kLockWaitMs = 3000;

// White space skipped before a logical line; line breaks are included, so blank lines vanish.
bool isLineSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The only characters readLine stops at; every other character passes through its inner scan.
bool isLineSpecial(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'"' || c == u';' || c == u'=' || c == u'\\';
}

// -1 for anything that is not a hex digit, and callers test for >= 0.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

int octalValue(char16_t c)
{
    return c >= u'0' && c <= u'7' ? c - u'0' : -1;
}

// White space as a byte view trims it: ASCII only (an ideographic space is part of a key).
QStringView asciiTrimmed(QStringView text)
{
    // Vertical tab and form feed count here too, unlike in isLineSpace.
    const auto space = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f';
    };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && space(text[start]))
        ++start;
    while (end > start && space(text[end - 1]))
        --end;
    // An all-space view gives an empty slice, because start meets end.
    return text.sliced(start, end - start);
}

// The text of the file's bytes: UTF-8 without its byte order mark, or GBK when not UTF-8.
QString decoded(QByteArrayView bytes, bool *gbk)
{
    // The byte order mark is taken off before either decoding is tried.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid UTF-8 sequence anywhere sends the whole file to GBK. If no GBK decoder exists,
    // the UTF-8 text with its replacement characters is kept and *gbk is left as it was.
    if (!utf8.hasError())
        return text;
    QStringDecoder chinese("GBK", QStringDecoder::Flag::Stateless);
    if (!chinese.isValid())
        return text;
    *gbk = true;
    return chinese.decode(bytes);
}

// One logical line from `pos` on, as QSettings splits a file: white space and comment lines
// before it skipped; a quoted part may run over line breaks; a ";" outside quotes ends it.
// Where it starts, how long it is, and its first "=" outside quotes (or -1).
bool readLine(QStringView data, qsizetype &pos, qsizetype &lineStart, qsizetype &lineLength, qsizetype &equals)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    equals = -1;
    lineStart = pos;
    // Leading white space and blank lines are skipped by moving lineStart, so the line begins at
    // its first visible character.
    while (lineStart < size && isLineSpace(data[lineStart].unicode()))
        ++lineStart;
    qsizetype i = lineStart;
    bool ended = false;
    while (i < size && !ended) {
        char16_t ch = data[i].unicode();
        // Runs to the next special character, or to the end of the data.
        while (!isLineSpecial(ch)) {
            if (++i == size)
                break;
            ch = data[i].unicode();
        }
        // Data that ends with no special character ends the line there.
        if (i == size)
            break;
        // i is now one past the special character, which is why the "=" is recorded at i - 1.
        ++i;
        if (ch == u'=') {
            if (!inQuotes && equals == -1)
                equals = i - 1;
        } else if (ch == u'\n' || ch == u'\r') {
            // A break as the very first character moves the start past it instead of ending an
            // empty line.
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                // Outside quotes a break ends the line. Stepping back leaves pos on the break, and
                // the next call skips it as white space.
                --i;
                ended = true;
            }
        } else if (ch == u'\\') {
            // A backslash takes the character after it, so an escaped break, quote, ";" or "=" has
            // no effect. An escaped CR LF or LF CR pair is taken whole.
            if (i < size) {
                const char16_t escaped = data[i++].unicode();
                if (i < size) {
                    const char16_t next = data[i].unicode();
                    if ((escaped == u'\n' && next == u'\r') || (escaped == u'\r' && next == u'\n'))
                        ++i;
                }
            }
        } else if (ch == u'"') {
            // Inside quotes, breaks and ";" neither end the line, and an "=" is not taken as the
            // separator.
            inQuotes = !inQuotes;
        } else { // ';'
            // A ";" first on a line makes a comment line: everything up to its break and the white
            // space after it is skipped, and the line restarts there. For "; note\nkey=1",
            // lineStart lands on "k".
            if (i == lineStart + 1) {
                while (i < size && data[i] != u'\n' && data[i] != u'\r')
                    ++i;
                while (i < size && isLineSpace(data[i].unicode()))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                // A later ";" ends the line before it and leaves pos on the ";". The next call
                // then starts on that ";" and skips the rest as a comment, so "a=1;x" gives the
                // line "a=1".
                --i;
                ended = true;
            }
        }
    }
    pos = i;
    lineLength = i - lineStart;
    // False once nothing is left, which ends parse's loop.
    return lineLength > 0;
}

// A key or section name as written: "\" for "/", %XX and %UXXXX for other characters.
QString unescapedKey(QStringView key)
{
    QString result;
    result.reserve(key.size());
    qsizetype i = 0;
    while (i < key.size()) {
        const QChar ch = key[i];
        // "\" stands for "/", the reverse of IniEscapedKey.
        if (ch == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        // A "%" that is the last character is kept as it is.
        if (ch != u'%' || i == key.size() - 1) {
            result += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        // "%U" takes four hex digits, otherwise two: "%20" gives a space and "%U4E2D" gives
        // U+4E2D.
        if (key[first] == u'U') {
            ++first;
            digits = 4;
        }
        // Too few characters left: the "%" is kept, and what follows is read as plain text.
        if (first + digits > key.size()) {
            result += u'%';
            ++i;
            continue;
        }
        char16_t value = 0;
        bool ok = true;
        // All the digits are read even after a bad one. ok records the failure, and the value
        // built with 0 in place of the bad digit is thrown away.
        for (qsizetype at = first; at < first + digits; ++at) {
            const int digit = hexValue(key[at].unicode());
            ok = ok && digit >= 0;
            value = char16_t(value * 16 + std::max(digit, 0));
        }
        // Not hex: the "%" is kept and the digits become plain text on the next rounds.
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(value);
        i = first + digits;
    }
    return result;
}

// Spaces and tabs are removed only after position limit, so characters that came from escapes or
// from a closed quote stay.
void chopTrailingSpaces(QString &text, qsizetype limit)
{
    qsizetype end = text.size();
    while (end > limit && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    text.truncate(end);
}

// 0 means "not a simple escape". "\0" is handled by the octal path instead.
char16_t simpleEscape(char16_t c)
{
    switch (c) {
    case u'a': return u'\a';
    case u'b': return u'\b';
    case u'f': return u'\f';
    case u'n': return u'\n';
    case u'r': return u'\r';
    case u't': return u'\t';
    case u'v': return u'\v';
    case u'"': return u'"';
    case u'?': return u'?';
    case u'\'': return u'\'';
    case u'\\': return u'\\';
    default: return 0;
    }
}

// A value as written, its escapes undone and its quotes taken off: one text, or, when it has
// commas outside quotes, a list. A state machine over the characters, as QSettings reads one.
bool unescapedValue(QStringView text, QString &result, QStringList &list)
{
    // SkipSpaces drops blanks; Normal copies text and handles escapes, quotes and commas; Hex and
    // Octal gather the digits of an escape.
    enum class State { SkipSpaces, Normal, Hex, Octal, End };
    bool isList = false;
    bool inQuotes = false;
    bool currentQuoted = false;
    char16_t escape = 0;
    // Where trailing-space trimming must stop: the end of the last escape, or of the text when
    // Normal was entered.
    qsizetype chopLimit = 0;
    qsizetype i = 0;
    const qsizetype size = text.size();
    State state = State::SkipSpaces;
    while (state != State::End) {
        switch (state) {
        case State::SkipSpaces:
            while (i < size && (text[i] == u' ' || text[i] == u'\t'))
                ++i;
            // Spaces and tabs are dropped at the start of the value, after each comma and after a
            // closing quote.
            state = State::Normal;
            break;
        case State::Normal: {
            // Entering Normal protects everything already in result, such as a quoted part or an
            // escaped character, from trimming.
            chopLimit = result.size();
            bool leave = false;
            while (i < size && !leave) {
                const char16_t ch = text[i].unicode();
                if (ch == u'\\') {
                    ++i;
                    // A backslash at the very end adds nothing and ends the value.
                    if (i >= size) {
                        state = State::End;
                        leave = true;
                        break;
                    }
                    const char16_t code = text[i++].unicode();
                    if (const char16_t simple = simpleEscape(code)) {
                        result += QChar(simple);
                        chopLimit = result.size();
                        continue;
                    }
                    if (code == u'x') {
                        escape = 0;
                        if (i >= size) {
                            state = State::End;
                            leave = true;
                            break;
                        }
                        // The first hex digit is not taken here; the Hex state reads it. A "\x"
                        // with no hex digit after it adds nothing.
                        if (hexValue(text[i].unicode()) >= 0) {
                            state = State::Hex;
                            leave = true;
                            break;
                        }
                    } else if (const int octal = octalValue(code); octal >= 0) {
                        escape = char16_t(octal);
                        state = State::Octal;
                        leave = true;
                        break;
                    } else if (code == u'\n' || code == u'\r') {
                        if (i < size) {
                            const char16_t next = text[i].unicode();
                            if ((next == u'\n' || next == u'\r') && next != code)
                                ++i;
                        }
                    }
                    // Any other character after "\" is left out.
                    chopLimit = result.size();
                } else if (ch == u'"') {
                    ++i;
                    // An item that had any quote keeps its trailing spaces when it ends.
                    currentQuoted = true;
                    inQuotes = !inQuotes;
                    if (!inQuotes) {
                        state = State::SkipSpaces;
                        leave = true;
                    }
                } else if (ch == u',' && !inQuotes) {
                    if (!currentQuoted)
                        chopTrailingSpaces(result, chopLimit);
                    isList = true;
                    list.append(result);
                    result.clear();
                    currentQuoted = false;
                    ++i;
                    state = State::SkipSpaces;
                    leave = true;
                } else {
                    // A run of plain characters is copied in one slice, up to the next backslash,
                    // quote or comma. A comma inside quotes comes back here and is copied as text.
                    qsizetype j = i + 1;
                    while (j < size && text[j] != u'\\' && text[j] != u'"' && text[j] != u',')
                        ++j;
                    result += text.sliced(i, j - i);
                    i = j;
                }
            }
            // The text ran out without a state change: the last part is trimmed unless it was
            // quoted, and reading stops.
            if (!leave) {
                if (!currentQuoted)
                    chopTrailingSpaces(result, chopLimit);
                state = State::End;
            }
            break;
        }
        case State::Hex:
        case State::Octal: {
            // An escape cut off by the end of the text still adds the character gathered so far.
            if (i >= size) {
                result += QChar(escape);
                state = State::End;
                break;
            }
            const int digit = state == State::Hex ? hexValue(text[i].unicode()) : octalValue(text[i].unicode());
            if (digit >= 0) {
                escape = char16_t(escape * (state == State::Hex ? 16 : 8) + digit);
                ++i;
            } else {
                // The first non-digit is not consumed. Normal reads it next and protects the
                // escaped character from trimming.
                result += QChar(escape);
                state = State::Normal;
            }
            break;
        }
        case State::End:
            break;
        }
    }
    // The last item is added only for a list. For example, "a, b" gives ["a", "b"], while
    // "\"a,b\"" gives the single text "a,b".
    if (isList)
        list.append(result);
    return isList;
}

// The text a value was written from: QSettings doubles an "@" that starts a text, and writes
// a text holding a NUL character as "@String(…)".
QString plainText(const QString &raw)
{
    if (raw.startsWith(u"@@"_s))
        return raw.sliced(1);
    if (raw.startsWith(u"@String("_s) && raw.endsWith(u')'))
        return raw.sliced(8).chopped(1);
    return raw;
}

bool isHexDigit(char16_t c)
{
    return hexValue(c) >= 0;
}

// Lower-case hex with no fixed width, which is why IniEscapedValue escapes a hex digit that
// follows.
void appendHexEscape(QByteArray &out, char16_t c)
{
    out += "\\x";
    out += QByteArray::number(uint(c), 16);
}

// The section a key is written in, and the key within it: the part before the first "/", unless
// that is empty.
std::pair<QString, QString> sectionAndKey(const QString &key)
{
    // "a/b/c" gives ("a", "b/c"). A key with no "/", or with "/" first as in "/x", goes to the
    // general section whole.
    const qsizetype slash = key.indexOf(u'/');
    if (slash <= 0)
        return {QString(), key};
    return {key.left(slash), key.sliced(slash + 1)};
}

// "is larger than N bytes" for a plain file over the limit, as IniFile::parse says it.
QString tooLarge(const QFileInfo &info, const IniLimits &limits)
{
    // Links and anything that is not a plain file are not judged here; an empty result means no
    // size problem.
    if (info.isSymLink() || !info.isFile() || info.size() <= limits.largestFile)
        return {};
    return u"is larger than %1 bytes"_s.arg(limits.largestFile);
}

#ifdef Q_OS_WIN
constexpr char kEndOfLine[] = "\r\n";
#else
constexpr char kEndOfLine[] = "\n";
#endif

} // namespace

IniFile IniFile::parse(QByteArrayView bytes, const IniLimits &limits)
{
    IniFile file;
    // The limit applies to the raw bytes, before decoding.
    if (bytes.size() > limits.largestFile) {
        file.m_problem = u"is larger than %1 bytes"_s.arg(limits.largestFile);
        return file;
    }
    const QString text = decoded(bytes, &file.m_gbk);
    const QStringView data(text);

    // This prefix is joined to every key until the next section header.
    QString section; // "name/", or empty outside any section
    qsizetype pos = 0;
    qsizetype lineStart = 0;
    qsizetype lineLength = 0;
    qsizetype equals = -1;
    qsizetype counted = 0; // line breaks counted up to here
    int lineNumber = 1;
    while (readLine(data, pos, lineStart, lineLength, equals)) {
        // Counts the breaks between where the last count stopped and the start of this line, so
        // each character is looked at once. A CR counts only when no LF follows it, so CR LF
        // counts as one line.
        for (; counted < lineStart; ++counted) {
            if (data[counted] == u'\n' || (data[counted] == u'\r' && (counted + 1 == data.size() || data[counted + 1] != u'\n')))
                ++lineNumber;
        }
        // One over-long line rejects the whole file. The reset drops any entries already read.
        if (lineLength > limits.longestLine) {
            file = IniFile();
            file.m_problem = u"line %1 is longer than %2 characters"_s.arg(lineNumber).arg(limits.longestLine);
            return file;
        }
        const QStringView line = data.sliced(lineStart, lineLength);
        if (line.startsWith(u'[')) {
            qsizetype close = line.indexOf(u']');
            // A missing "]" is reported for that line, and the rest of the line is still taken as
            // the name.
            if (close < 0) {
                file.m_lineProblems.append(u"line %1: the section has no \"]\""_s.arg(lineNumber));
                close = line.size();
            }
            const QStringView name = asciiTrimmed(line.sliced(1, close - 1));
            // "[General]" in any case means keys with no section. "[%General]" gives a real
            // section named "General/". Any other name is unescaped.
            if (name.compare(u"general"_s, Qt::CaseInsensitive) == 0) {
                section.clear();
            } else {
                section = name.compare(u"%general"_s, Qt::CaseInsensitive) == 0 ? name.sliced(1).toString() : unescapedKey(name);
                section += u'/';
            }
            continue;
        }
        // Reported unless it starts with ";"; either way the line is skipped.
        if (equals < 0) {
            if (!line.startsWith(u';'))
                file.m_lineProblems.append(u"line %1 is neither a key (no \"=\") nor a section"_s.arg(lineNumber));
            continue;
        }
        // equals is an offset into the whole text, so lineStart is subtracted to get its place in
        // the line. The key is trimmed of ASCII white space, then unescaped.
        const QString key = section + unescapedKey(asciiTrimmed(line.first(equals - lineStart)));
        QString value;
        QStringList list;
        const bool isList = unescapedValue(line.sliced(equals - lineStart + 1), value, list);
        // Only new keys count toward mostKeys. A repeated key reuses its entry through put, so the
        // later value wins.
        if (!file.m_index.contains(key) && file.m_entries.size() >= limits.mostKeys) {
            file = IniFile();
            file.m_problem = u"has more than %1 keys"_s.arg(limits.mostKeys);
            return file;
        }
        Entry &entry = file.put(key);
        entry.isList = isList;
        entry.raw = isList ? QString() : std::move(value);
        entry.rawList = std::move(list);
    }
    return file;
}

// An existing key returns its entry, and a new one is appended at the end, so entries keep the
// order in which keys first appeared. m_index maps each key to its position.
IniFile::Entry &IniFile::put(const QString &key)
{
    const auto found = m_index.constFind(key);
    if (found != m_index.cend())
        return m_entries[*found];
    m_index.insert(key, m_entries.size());
    m_entries.append(Entry{.key = key, .raw = {}, .rawList = {}, .isList = false});
    return m_entries.last();
}

const IniFile::Entry *IniFile::entry(const QString &key) const
{
    const auto found = m_index.constFind(key);
    return found == m_index.cend() ? nullptr : &m_entries[*found];
}

std::optional<QString> IniFile::string(const QString &key) const
{
    const Entry *found = entry(key);
    if (!found)
        return std::nullopt;
    if (!found->isList)
        return plainText(found->raw);
    // A list is joined with ", ": ["a", "b"] gives "a, b".
    QStringList items;
    for (const QString &item : found->rawList)
        items.append(plainText(item));
    return items.join(u", "_s);
}

QStringList IniFile::stringList(const QString &key) const
{
    const Entry *found = entry(key);
    if (!found)
        return {};
    // A single value becomes a list of one item.
    if (!found->isList)
        return {plainText(found->raw)};
    QStringList items;
    for (const QString &item : found->rawList)
        items.append(plainText(item));
    return items;
}

std::optional<QPoint> IniFile::point(const QString &key) const
{
    const Entry *found = entry(key);
    // Only a single value written as "@Point(x y)" counts. "@Point(3 4)" gives QPoint(3, 4), and
    // anything else gives nothing.
    if (!found || found->isList || !found->raw.startsWith(u"@Point("_s) || !found->raw.endsWith(u')'))
        return std::nullopt;
    const QStringView inside = QStringView(found->raw).sliced(7).chopped(1);
    const QList<QStringView> numbers = inside.split(u' ');
    if (numbers.size() != 2)
        return std::nullopt;
    bool xOk = false;
    bool yOk = false;
    const int x = numbers[0].toInt(&xOk);
    const int y = numbers[1].toInt(&yOk);
    if (!xOk || !yOk)
        return std::nullopt;
    return QPoint(x, y);
}

bool IniFile::boolean(const QString &key) const
{
    const std::optional<QString> text = string(key);
    if (!text)
        return false;
    const QString lower = text->toLower();
    // A missing key, an empty text, "0" or "false" (in any case) give false. Any other text, such
    // as "1", "yes" or even "no", gives true.
    return !lower.isEmpty() && lower != u"0" && lower != u"false";
}

QStringList IniFile::childKeys(const QString &group) const
{
    // Only direct children: for group "a", "a/b" is listed but "a/b/c" is not. An empty group
    // lists the keys that have no "/".
    const QString prefix = group.isEmpty() ? QString() : group + u'/';
    QStringList keys;
    for (const Entry &entry : m_entries) {
        if (!entry.key.startsWith(prefix))
            continue;
        const QString rest = entry.key.sliced(prefix.size());
        if (!rest.isEmpty() && !rest.contains(u'/'))
            keys.append(rest);
    }
    return keys;
}

void IniFile::setString(const QString &key, const QString &text)
{
    Entry &entry = put(key);
    entry.isList = false;
    entry.rawList.clear();
    // A text holding NUL is wrapped as "@String(…)", and a leading "@" is doubled ("@x" becomes
    // "@@x"), so plainText reads back the text that was set.
    if (text.contains(QChar(0)))
        entry.raw = u"@String("_s + text + u')';
    else
        entry.raw = text.startsWith(u'@') ? u'@' + text : text;
}

void IniFile::setPoint(const QString &key, QPoint point)
{
    Entry &entry = put(key);
    entry.isList = false;
    entry.rawList.clear();
    entry.raw = u"@Point(%1 %2)"_s.arg(point.x()).arg(point.y());
}

void IniFile::setBoolean(const QString &key, bool value)
{
    setString(key, value ? u"true"_s : u"false"_s);
}

void IniFile::remove(const QString &key)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return;
    // Removing shifts every later entry down one place, so the whole index is rebuilt.
    m_entries.removeAt(*found);
    m_index.clear();
    for (qsizetype at = 0; at < m_entries.size(); ++at)
        m_index.insert(m_entries[at].key, at);
}

void IniFile::removeGroup(const QString &group)
{
    // The "/" keeps a group "a" from taking keys of "ab". A key named exactly "a" is not removed.
    const QString prefix = group + u'/';
    m_entries.removeIf([&prefix](const Entry &entry) { return entry.key.startsWith(prefix); });
    m_index.clear();
    for (qsizetype at = 0; at < m_entries.size(); ++at)
        m_index.insert(m_entries[at].key, at);
}

void IniFile::clear()
{
    m_entries.clear();
    m_index.clear();
}

QByteArray IniEscapedKey(const QString &key)
{
    QByteArray result;
    result.reserve(key.size() * 3 / 2);
    // Letters, digits, "_", "-" and "." are kept, and other characters become %XX up to U+00FF or
    // %UXXXX above it. "é" (U+00E9) becomes "%E9", and a space becomes "%20".
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t ch = key[i].unicode();
        if (ch == u'/' && i + 1 == key.size()) {
            // A "\" last would escape the "=" after it.
            result += "%2F";
        } else if (ch == u'/') {
            result += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_'
                   || ch == u'-' || ch == u'.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += QByteArray::number(uint(ch), 16).toUpper().rightJustified(2, '0');
        } else {
            result += "%U";
            result += QByteArray::number(uint(ch), 16).toUpper().rightJustified(4, '0');
        }
    }
    return result;
}

QByteArray IniEscapedValue(const QString &raw)
{
    QByteArray result;
    result.reserve(raw.size() * 3 / 2);
    // Set when the value holds ";", "," or "=", which would otherwise end the line or split the
    // value.
    bool needsQuotes = false;
    // After "\0" or a hex escape, a following hex digit would be read as part of that escape, so
    // it is escaped too. NUL followed by "1" is written as "\0" then "\x31".
    bool escapeNextIfDigit = false;
    // QSettings writes the bytes of these types as Latin-1 characters, escaping all but ASCII.
    const bool utf8 = !(raw.startsWith(u"@ByteArray("_s) || raw.startsWith(u"@Variant("_s) || raw.startsWith(u"@DateTime("_s));
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QStringView text(raw);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(ch)) {
            appendHexEscape(result, ch);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case u'\0':
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a': result += "\\a"; break;
        case u'\b': result += "\\b"; break;
        case u'\f': result += "\\f"; break;
        case u'\n': result += "\\n"; break;
        case u'\r': result += "\\r"; break;
        case u'\t': result += "\\t"; break;
        case u'\v': result += "\\v"; break;
        case u'"':
        case u'\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            // Control characters are always hex-escaped. For the byte-array forms, so is every
            // character from 0x7F up.
            if (ch <= 0x1F || (ch >= 0x7F && !utf8)) {
                appendHexEscape(result, ch);
                escapeNextIfDigit = true;
            } else if (ch < 0x80) {
                result += char(ch);
            } else if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                result += encoder.encode(text.sliced(i, 2));
                ++i;
            } else if (QChar::isSurrogate(ch)) {
                // Half a pair has no UTF-8: written as the unit it is, it reads back as it was.
                appendHexEscape(result, ch);
                escapeNextIfDigit = true;
            } else {
                result += encoder.encode(text.sliced(i, 1));
            }
        }
    }
    // Quotes keep ";", ",", "=" and spaces at either end, which unescapedValue would otherwise
    // drop.
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' ')) {
        result.prepend('"');
        result += '"';
    }
    return result;
}

QByteArray IniFile::serialize(const IniLimits &limits, QString *problem) const
{
    // problem must point somewhere; it is cleared first and set on the first failure, which also
    // makes the result empty.
    problem->clear();
    if (m_entries.size() > limits.mostKeys) {
        *problem = u"would have more than %1 keys"_s.arg(limits.mostKeys);
        return {};
    }
    // Sections and their keys sorted, as QSettings writes a new file.
    struct Line {
        QString section;
        QString key;
        const Entry *entry;
    };
    QList<Line> lines;
    lines.reserve(m_entries.size());
    for (const Entry &entry : m_entries) {
        auto [section, key] = sectionAndKey(entry.key);
        lines.append({std::move(section), std::move(key), &entry});
    }
    // The general section has the empty name, so it sorts first. Names and keys compare by UTF-16
    // code units.
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return a.section != b.section ? a.section < b.section : a.key < b.key;
    });

    QByteArray out;
    // Line length is checked before the line is added, and file size after it, line break
    // included.
    const auto add = [&](const QByteArray &line) {
        if (line.size() > limits.longestLine) {
            *problem = u"would have a line longer than %1 bytes"_s.arg(limits.longestLine);
            return false;
        }
        out += line;
        out += kEndOfLine;
        if (out.size() > limits.largestFile) {
            *problem = u"would be larger than %1 bytes"_s.arg(limits.largestFile);
            return false;
        }
        return true;
    };
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const Line &line = lines[at];
        // A header is written whenever the section changes, with a blank line before every header
        // but the first.
        if (at == 0 || lines[at - 1].section != line.section) {
            if (at != 0)
                out += kEndOfLine;
            QByteArray header;
            // A section named "general" in any case is written as "[%general]" so that it does not
            // read back as the general section; parse takes the "%" off again.
            if (line.section.isEmpty())
                header = "[General]";
            else if (line.section.compare(u"general"_s, Qt::CaseInsensitive) == 0)
                header = "[%" + line.section.toLatin1() + ']';
            else
                header = '[' + IniEscapedKey(line.section) + ']';
            if (!add(header))
                return {};
        }
        QByteArray text = IniEscapedKey(line.key) + '=';
        if (line.entry->isList) {
            // An empty list is written as "@Invalid()".
            if (line.entry->rawList.isEmpty()) {
                text += "@Invalid()";
            } else {
                for (qsizetype item = 0; item < line.entry->rawList.size(); ++item) {
                    // Items are joined by ", ", and unescapedValue skips the space after each
                    // comma on reading.
                    if (item != 0)
                        text += ", ";
                    text += IniEscapedValue(line.entry->rawList[item]);
                }
            }
        } else {
            text += IniEscapedValue(line.entry->raw);
        }
        if (!add(text))
            return {};
    }
    return out;
}

// Tries "path.broken", then "path.broken.1" up to "path.broken.999". It returns the name used, or
// empty with problem set.
QString SetFileAside(const QString &path, QString *problem)
{
    problem->clear();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString aside = path + u".broken"_s + (attempt == 0 ? QString() : u'.' + QString::number(attempt));
#ifdef Q_OS_UNIX
        const QByteArray from = QFile::encodeName(path);
        const QByteArray to = QFile::encodeName(aside);
        // Renamed, never over a file of that name: renameat2 refuses one, and where the file
        // system cannot do that, a second name is made (which fails on a taken one) and the
        // first taken away.
#ifdef Q_OS_LINUX
        int result = renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
#else
        int result = -1;
        errno = ENOSYS;
#endif
        // Fallback when renameat2 is unsupported: link fails on a taken name. If the old name
        // cannot be removed, the new link is removed again and the unlink error is kept.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            result = link(from.constData(), to.constData());
            if (result == 0 && unlink(from.constData()) != 0) {
                const int error = errno;
                unlink(to.constData());
                errno = error;
                result = -1;
            }
        }
        if (result == 0)
            return aside;
        // The name is taken, so the next number is tried.
        if (errno == EEXIST)
            continue;
        *problem = u"cannot be renamed to %1 (%2)"_s.arg(aside, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
#else
        // A name already there is skipped. MoveFileExW with no flags does not replace an existing
        // file, and its already-exists errors also move on to the next number.
        if (QFileInfo::exists(aside))
            continue;
        if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(aside).utf16()), 0))
            return aside;
        if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS)
            continue;
        *problem = u"cannot be renamed to %1"_s.arg(aside);
        return {};
#endif
    }
    *problem = u"cannot be set aside: too many broken copies beside it"_s;
    return {};
}

IniFile ReadIniFile(const QString &path, const IniLimits &limits, QString *problem)
{
    // problem must point somewhere. On failure it is set and an empty IniFile is returned.
    problem->clear();
    // Nothing there, not even the folder: an empty file, as on the program's first start.
    const QFileInfo info(path);
    // A link whose target is gone does not exist but is still a link, so it is not treated as
    // absent.
    if (!info.exists() && !info.isSymLink())
        return {};
    // The size is checked from the file's information before any byte is read.
    if (const QString large = tooLarge(info, limits); !large.isEmpty()) {
        *problem = large;
        return {};
    }
    const ReadFileForRewrite file = ReadFileForRewrite::read(path, limits.largestFile, true);
    if (!file.ok()) {
        *problem = file.problem();
        return {};
    }
    // A parse problem is passed on together with whatever the IniFile holds after parse.
    IniFile ini = IniFile::parse(file.bytes(), limits);
    if (!ini.ok())
        *problem = ini.problem();
    return ini;
}

IniUpdate UpdateIniFile(const QString &path, const IniLimits &limits, UnreadableFile unreadable,
                        const std::function<QString(IniFile &)> &change)
{
    // Order: make the folder, take the lock, read, parse or set aside, call change, serialize,
    // replace. The QLockFile lets go of the lock when it is destroyed at any return.
    IniUpdate update;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        update.problem = u"cannot be written: its folder cannot be made"_s;
        return update;
    }
    QLockFile lock(path + u".lock"_s);
    // Waits up to kLockWaitMs for another holder of the lock file.
    if (!lock.tryLock(kLockWaitMs)) {
        // Held by another process, whose process id is named; any other lock failure means the
        // lock file could not be made.
        if (lock.error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host;
            QString application;
            lock.getLockInfo(&pid, &host, &application);
            update.problem = u"is being written by another program (process %1 holds %2.lock); not written, try again"_s
                                 .arg(pid)
                                 .arg(info.fileName());
        } else {
            update.problem = u"cannot be locked (%1.lock cannot be made); not written"_s.arg(info.fileName());
        }
        return update;
    }

    // The file is read only once the lock is held, so others using the same lock cannot change it
    // between this read and the replace.
    ReadFileForRewrite file = ReadFileForRewrite::read(path, limits.largestFile, true);
    IniFile ini;
    bool setAside = false;
    // The size is checked again now that the lock is held.
    if (const QString large = tooLarge(QFileInfo(path), limits); !large.isEmpty()) {
        // Keep leaves an unreadable file alone and writes nothing; otherwise it is renamed aside.
        if (unreadable == UnreadableFile::Keep) {
            update.problem = large;
            return update;
        }
        setAside = true;
    } else if (!file.ok()) {
        // Whatever is there (a file too large, a link, a named pipe, a file without permission)
        // is set aside, renamed and never deleted, or left alone and nothing written.
        if (unreadable == UnreadableFile::Keep) {
            update.problem = file.problem();
            return update;
        }
        setAside = true;
    } else {
        ini = IniFile::parse(file.bytes(), limits);
        // A file that reads but does not parse counts as unreadable too.
        setAside = !ini.ok();
        if (setAside && unreadable == UnreadableFile::Keep) {
            update.problem = ini.problem();
            return update;
        }
    }
    if (setAside) {
        QString problem;
        update.setAside = SetFileAside(path, &problem);
        if (update.setAside.isEmpty()) {
            update.problem = problem;
            return update;
        }
        // After the rename the path is read again, and the change starts from an empty IniFile.
        file = ReadFileForRewrite::read(path, limits.largestFile, true);
        if (!file.ok()) {
            update.problem = file.problem();
            return update;
        }
        ini = IniFile();
    }

    // change edits ini in place. A non-empty text from it refuses the update, and nothing is
    // written.
    if (const QString refused = change(ini); !refused.isEmpty()) {
        update.problem = refused;
        return update;
    }
    QString overLimit;
    // Limits are checked on the bytes that would be written, so a change cannot produce a file
    // that parse would reject for size, line length or key count.
    const QByteArray bytes = ini.serialize(limits, &overLimit);
    if (!overLimit.isEmpty()) {
        update.problem = overLimit + u"; not written"_s;
        return update;
    }
    // Whatever replace returns becomes the update's problem.
    update.problem = file.replace(bytes);
    return update;
}
