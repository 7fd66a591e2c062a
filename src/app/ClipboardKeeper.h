#pragma once
// Copied text that outlives the program. On X11 the clipboard's text lives in the program that
// copied it, so it would be gone when Vellumark ends unless a clipboard manager takes it over.
// When the program ends while it still holds the clipboard, it starts itself again in a hidden
// mode, with no window, detached from the terminal and from the program's output, that takes over
// the same text and serves it until another program takes the clipboard, then ends. A later
// keeper takes the clipboard from an earlier one, which then ends: there is never more than one.
//
// The text goes from the program to its keeper through the keeper's standard input, a pipe, and
// nowhere else: nothing of it is written to disk. The keeper takes its text only from a pipe, only
// in the program's own framing, only up to a bounded length and within a few seconds; anything
// else makes it end at once with exit code 1, having touched nothing.

#include <QByteArray>

#include <optional>

// The argument that starts the hidden mode. It takes no value.
inline constexpr char kKeepClipboardArgument[] = "--keep-clipboard";

// The longest text handed over, in UTF-8 bytes; a longer one stays with the program.
inline constexpr qsizetype kLongestKeptText = 64 * 1024 * 1024;

// Called as the program ends: hands the clipboard's text to a keeper when this program holds it
// (X11 only), and waits, briefly, until the keeper has it.
void HandOverClipboard(const QString &programPath);

// The keeper's first step, before it connects to the display: the text handed over on standard
// input, or nothing when standard input is not a pipe or does not carry a complete text in time.
std::optional<QByteArray> ReceiveHandedOverText();

// The hidden mode: serves the text until another program takes the clipboard. Returns the exit
// code. Needs the application object.
int KeepClipboard(const QByteArray &utf8Text);
