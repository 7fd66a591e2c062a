#pragma once
// The finder: a search field over the top of the main window that finds any pick or builder of
// any page by its caption or by the text it writes, and performs the one chosen.
//
// Typing filters the list (case-insensitive, a substring of the caption or of the text, or of a
// word authors use for the same thing: 翻页 finds the paging tags); an empty query lists
// everything, so that the finder doubles as an index of the window, and a query that finds
// nothing says so. Up and Down (and
// Page Up, Page Down) move the selection, Return or a click performs it, Escape closes with
// nothing done, and so does moving the focus out of the finder.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// One thing the finder can find.
struct FinderEntry {
    enum class Kind { Pick, Builder, UserTag };
    Kind kind = Kind::Pick;
    QString caption;    // the radio button's caption, or a builder's name
    QString page;       // the caption of the tab page it is on
    QString group;      // a pick's group box on the page; empty outside one and for a builder
    QString place;      // where it is: the page and the group, as the list shows it
    QString preview;    // the first line of the text it writes, or a builder's short description
    QString text;       // what else a query is matched against: the text, or a builder's keywords
    QString entryId;    // a pick's catalogue entry
    QString builder;    // a builder's name on the command line, also for a tag of the user's
};

// Every pick of the snippet catalogue that a radio button makes, in the catalogue's order, then the
// window's builders, then the tags the user kept ("保存为我的标签"), as the file holds them now.
// A file of tags that cannot be read gives none of them, and the problem in `userTagsProblem`.
QList<FinderEntry> FinderEntries(QString *userTagsProblem = nullptr);

// Whether the entry answers the query, or one of the words authors use for what the query names:
// an empty query answers everything.
bool FinderMatches(const FinderEntry &entry, QStringView query);

class Finder : public QFrame {
    Q_OBJECT
public:
    // Stands over the top of `parent`, hidden until opened.
    Finder(QList<FinderEntry> entries, QWidget *parent);

    // Shows the finder with an empty query and everything listed, the focus in the query box.
    void open();
    // What the finder finds from now on.
    void setEntries(QList<FinderEntry> entries);
    // Hides the finder and gives the focus back to where it was when the finder opened.
    void dismiss();

    QLineEdit *queryBox() const { return m_query; }
    QTreeWidget *results() const { return m_results; }
    // "没有找到…", shown in place of the list when the query finds nothing.
    QLabel *nothingFound() const { return m_nothing; }
    // The entries listed now, in list order.
    QList<FinderEntry> listed() const;

signals:
    // The entry was chosen; the finder has closed.
    void chosen(const FinderEntry &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter(const QString &query);
    void moveSelection(int rows);
    void choose(QTreeWidgetItem *item);
    void place();

    QList<FinderEntry> m_entries;
    QLineEdit *m_query;
    QTreeWidget *m_results;
    QLabel *m_nothing;
    QPointer<QWidget> m_focusBefore;
};
