#pragma once
// Copied text that outlives the program. On X11 the clipboard's text lives in the program that
// copied it, so it would be gone when Vellumark ends unless a clipboard manager takes it over.
// When the program ends while it still holds the clipboard, it starts itself again in a hidden
// mode, with no window, that takes over the same text and serves it until another program takes
// the clipboard, then ends. A later keeper takes the clipboard from an earlier one, which then
// ends: there is never more than one.

#include <QString>

// The argument that starts the hidden mode, followed by the file that holds the text.
inline constexpr char kKeepClipboardArgument[] = "--keep-clipboard";

// Called as the program ends: hands the clipboard's text to a keeper when this program holds it
// (X11 only), and waits, briefly, until the keeper has it.
void HandOverClipboard(const QString &programPath);

// The hidden mode: serves the text of the file (which it deletes) until another program takes
// the clipboard. Returns the exit code. Needs the application object.
int KeepClipboard(const QString &textFile);
