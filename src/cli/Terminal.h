#pragma once
// Where the command line's output goes: whether standard output and standard error are
// terminals that take colours, and how wide standard output's terminal is. The program looks
// once, at its start (DetectTerminal); the commands read what it found (Terminal). Until then,
// and in the tests, neither stream is a terminal and the width is 80.

#include <QString>
#include <QStringView>

#include <optional>

struct TerminalFacts {
    // A terminal on Unix, and NO_COLOR unset or empty. A Windows console is left without colours
    // unless they are asked for (--color=always).
    bool outTakesColour = false;
    bool errTakesColour = false;
    // The columns help is wrapped to: standard output's terminal's width (COLUMNS when set, else
    // what the terminal says), 80 when it is no terminal or says nothing.
    int width = 80;
};

TerminalFacts DetectTerminal();
const TerminalFacts &Terminal();
void SetTerminal(const TerminalFacts &facts);

// --color=auto|always|never: colours where the stream takes them, always, or never.
enum class ColourChoice { Auto, Always, Never };
std::optional<ColourChoice> ColourChoiceNamed(QStringView name);

// Whether the command's output (stdout) and messages (stderr) are coloured. The choice holds for
// the rest of the command; RunCommand starts each command with Auto.
void ChooseColours(ColourChoice choice);
bool ColoursOut();
bool ColoursErr();

enum class Colour { Red, Yellow, Cyan, Dim, BoldRed };
// The text between the terminal's codes for the colour and for plain text; as it is when `on` is false.
QString Coloured(QStringView text, Colour colour, bool on);
// A message's "vellumark COMMAND: " in bold red on a terminal that takes colours.
QString ErrorPrefix(QStringView prefix);

// A file name as it may go to a terminal: a control character (C0, DEL, and in a name that is
// valid UTF-8 the C1 ones too) written as \xNN, each byte of it, so that a name cannot move the
// cursor, change colours or retitle the window. Every other byte is left as it is, so that a name
// that is not UTF-8 is written back byte for byte.
QByteArray ShownName(const QByteArray &name);
QString ShownName(const QString &name);
