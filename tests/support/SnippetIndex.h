#pragma once
// Looking up the snippet index from the tests' side: which entry a radio button picks, and into
// which box.

#include "core/SnippetCatalogue.h"

#include <QList>
#include <QStringView>

// Every row of the index that names this radio button; a radio button that picks a text has one.
inline QList<SnippetPick> IndexRowsOf(QStringView control)
{
    QList<SnippetPick> rows;
    for (const SnippetPick &pick : SnippetCatalogue::instance().picks()) {
        if (pick.control == control)
            rows.append(pick);
    }
    return rows;
}
