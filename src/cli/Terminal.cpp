/*
 * Holds two pieces of process-wide state in function-local statics, the facts found about the
 * terminal and the colour choice, so both exist with their defaults before anything sets them.
 * DetectTerminal works the facts out, SetTerminal stores them and Terminal reads them back;
 * ChooseColours stores the choice, and ColoursOut and ColoursErr combine the two for each stream.
 * Coloured and ErrorPrefix wrap text in ANSI escape codes when told to, and ShownName writes a
 * file name's control bytes as escapes so it can be printed to a terminal.
 */
#include "cli/Terminal.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

TerminalFacts &Facts()
{
    // Default TerminalFacts, no colours and width 80, until SetTerminal stores what DetectTerminal
    // found.
    static TerminalFacts facts;
    return facts;
}

ColourChoice &Choice()
{
    static ColourChoice choice = ColourChoice::Auto;
    return choice;
}

bool IsTerminal(std::FILE *stream)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream)) != 0;
#else
    // False when the stream goes to a file or a pipe.
    return ::isatty(::fileno(stream)) != 0;
#endif
}

// The width COLUMNS gives, when it is a number of columns.
std::optional<int> ColumnsVariable()
{
    bool ok = false;
    // ok is false when COLUMNS is unset or not a whole number; "abc", "0" and "-5" all fall back
    // to asking the terminal.
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? std::optional(columns) : std::nullopt;
}

int TerminalWidth()
{
    // COLUMNS wins over the terminal's own report, so a user can set the width help wraps to.
    if (const std::optional<int> columns = ColumnsVariable())
        return *columns;
#ifdef Q_OS_UNIX
    winsize size = {};
    // Asks standard output's terminal for its size; a reported width of 0 columns is treated as no
    // answer.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80;
}

bool Takes(bool on, ColourChoice choice)
{
    // Always ignores the facts; Never, and Auto on a stream that takes no colours, give false. For
    // example Auto with output piped gives false, Always gives true.
    return choice == ColourChoice::Always || (choice == ColourChoice::Auto && on);
}

} // namespace

TerminalFacts DetectTerminal()
{
    const bool outTerminal = IsTerminal(stdout);
    const bool errTerminal = IsTerminal(stderr);
#ifdef Q_OS_UNIX
    // Empty counts as unset: NO_COLOR=1 turns colours off, NO_COLOR= leaves them on.
    const bool colours = qEnvironmentVariableIsEmpty("NO_COLOR");
#else
    const bool colours = false;
#endif
    // The width is asked only when standard output is a terminal, so piped output wraps at 80 even
    // with COLUMNS set.
    return {.outTakesColour = colours && outTerminal,
            .errTakesColour = colours && errTerminal,
            .width = outTerminal ? TerminalWidth() : 80};
}

const TerminalFacts &Terminal()
{
    return Facts();
}

void SetTerminal(const TerminalFacts &facts)
{
    // Overwrites the same static Terminal returns, so references already taken see the new facts.
    Facts() = facts;
}

std::optional<ColourChoice> ColourChoiceNamed(QStringView name)
{
    if (name == u"auto")
        return ColourChoice::Auto;
    if (name == u"always")
        return ColourChoice::Always;
    if (name == u"never")
        return ColourChoice::Never;
    return std::nullopt;
}

void ChooseColours(ColourChoice choice)
{
    Choice() = choice;
}

bool ColoursOut()
{
    return Takes(Facts().outTakesColour, Choice());
}

bool ColoursErr()
{
    return Takes(Facts().errTakesColour, Choice());
}

QString Coloured(QStringView text, Colour colour, bool on)
{
    if (!on)
        return text.toString();
    // ANSI SGR codes: 31 red, 33 yellow, 36 cyan, 2 dim; any other value, BoldRed included, gets
    // 1;31.
    const QString code = colour == Colour::Red ? u"31"_s
        : colour == Colour::Yellow             ? u"33"_s
        : colour == Colour::Cyan               ? u"36"_s
        : colour == Colour::Dim                ? u"2"_s
                                               : u"1;31"_s;
    // The reset code after the text keeps the colour from running into what follows: "error" in
    // red becomes ESC[31merror ESC[0m.
    return u"\x1b["_s + code + u'm' + text.toString() + u"\x1b[0m"_s;
}

QString ErrorPrefix(QStringView prefix)
{
    // The space after the colon stays plain.
    const QStringView word = prefix.endsWith(u' ') ? prefix.chopped(1) : prefix;
    // For "vellumark check: " the word "vellumark check:" is coloured and the space appended
    // plain; a prefix without a final space is coloured whole and the slice is empty.
    return Coloured(word, Colour::BoldRed, ColoursErr()) + prefix.sliced(word.size()).toString();
}

QByteArray ShownName(const QByteArray &name)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto control = [](uchar byte) { return byte < 0x20 || byte == 0x7F; };
    // The name counts as UTF-8 only when decoding and encoding again gives the same bytes; an
    // invalid sequence decodes to U+FFFD and the round trip then differs.
    const bool utf8 = QString::fromUtf8(name).toUtf8() == name;
    // In UTF-8, U+0080 to U+009F are C2 80 to C2 9F.
    const auto c1At = [&](qsizetype index) {
        // Only in valid UTF-8 is C2 followed by 80 to 9F a C1 character; in a name of another
        // encoding those bytes may belong to other characters and are left. A final C2 with no
        // byte after it is not one.
        return utf8 && uchar(name[index]) == 0xC2 && index + 1 < name.size() && uchar(name[index + 1]) >= 0x80
            && uchar(name[index + 1]) <= 0x9F;
    };
    bool clean = true;
    // The first pass stops at the first byte that needs escaping; a name with none is returned as
    // it is, with no copy built.
    for (qsizetype index = 0; index < name.size() && clean; ++index)
        clean = !control(uchar(name[index])) && !c1At(index);
    if (clean)
        return name;
    QByteArray shown;
    // Each escaped byte grows from one byte to four; the 16 spare bytes cover the first few.
    shown.reserve(name.size() + 16);
    const auto escape = [&](uchar byte) { shown.append("\\x").append(kHex[byte >> 4]).append(kHex[byte & 0xF]); };
    for (qsizetype index = 0; index < name.size(); ++index) {
        const uchar byte = uchar(name[index]);
        if (c1At(index)) {
            escape(byte);
            // Both bytes of a C1 character are escaped and the index moves past the second: C2 9B
            // becomes "\xc2\x9b".
            escape(uchar(name[++index]));
        } else if (control(byte)) {
            // ESC (0x1B) becomes "\x1b", a tab "\x09".
            escape(byte);
        } else {
            shown.append(char(byte));
        }
    }
    return shown;
}

QString ShownName(const QString &name)
{
    // The escapes are ASCII, so decoding the escaped bytes back gives the shown name as text.
    return QString::fromUtf8(ShownName(name.toUtf8()));
}
