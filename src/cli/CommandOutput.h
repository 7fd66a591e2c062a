#pragma once
// What the commands write: composed texts as the window's copy button puts them, and the window's
// messages as lines on the terminal.

#include "core/Message.h"

#include <QString>

class QTextStream;

// The text a multi-line output box hands to the copy button after the composed text was written
// into it: every line break the box would start a new line at (LF, CR, CR LF, Unicode line and
// paragraph separators) comes back as CR LF, everything else unchanged.
QString CopiedText(const QString &composed);

// The text with LF line ends instead of CR LF where lf is set; unchanged otherwise.
QString WithLineEnds(const QString &text, bool lf);

// A message the window would show, as one line: its own title (when it has one) and its text.
void WriteMessage(QTextStream &err, const Message &message);
