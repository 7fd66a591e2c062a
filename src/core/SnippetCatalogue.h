#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One way a snippet is used in the window: a radio button that writes it into an output box (a
// pick; the button carries the entry's id in its "snippet" property), or a piece of a builder's
// text.
struct SnippetPick {
    QString entryId;
    QString page;        // the tab page's caption
    bool isPick = false; // false for a builder's piece
    QString caption;     // the radio button's caption, or a description of a builder's piece
    QString group = {};  // the title of the group box around a pick's radio button; empty outside one
};

// The ready-made texts, compiled in from resources/snippets: one file per entry, bytes exact.
// Used from the thread that runs the window and the command line only.
class SnippetCatalogue {
public:
    static const SnippetCatalogue &instance(); // loaded once, on first use

    // The entry's text (CR LF line breaks); aborts with qFatal on an unknown id: ids are fixed in code.
    QString text(QStringView id) const;
    bool contains(QStringView id) const;
    QStringList ids() const;                 // every entry, sorted; each has a row in the index
    const QList<SnippetPick> &picks() const; // every row of the index, in order

    SnippetCatalogue(const SnippetCatalogue &) = delete;
    SnippetCatalogue &operator=(const SnippetCatalogue &) = delete;

private:
    SnippetCatalogue();

    void loadIndex();

    mutable QHash<QString, QString> m_texts; // by entry id, each read on first use
    QStringList m_ids;               // sorted
    QList<SnippetPick> m_picks;
};
