#pragma once
// "Did you mean": the known name closest to a mistyped one.

#include <QString>
#include <QStringList>
#include <QStringView>

// Edits between two words: characters inserted, removed, replaced, or two neighbours swapped
// ("arclsit" is one edit from "arclist").
int EditDistance(QStringView a, QStringView b);

// The candidate fewest edits away from the word, when at most `maxEdits` away; the first such
// candidate on a tie; empty when none is that close. Compared as written (callers lower-case).
QString ClosestName(QStringView word, const QStringList &candidates, int maxEdits);

// The edits a mistyped name of this length may be off and still be taken for a known one: one in
// four characters, at least one.
int TypoEdits(QStringView word);
