#pragma once
// Looking up the snippet index from the tests' side: which rows stand for a radio button.

#include "app/pages/Page.h"
#include "core/SnippetCatalogue.h"

#include <QRadioButton>

#include <QList>
#include <QStringView>

// Every row of the index for this radio button: a pick of its entry with its caption; a radio
// button that picks a text has one.
inline QList<SnippetPick> IndexRowsOf(const QRadioButton &radio)
{
    QList<SnippetPick> rows;
    for (const SnippetPick &pick : SnippetCatalogue::instance().picks()) {
        if (pick.isPick && pick.entryId == PickEntry(radio) && pick.caption == radio.text())
            rows.append(pick);
    }
    return rows;
}
