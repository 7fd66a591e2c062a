#pragma once
// What a DedeCMS site's database says of its structure: the columns (arctype) as a tree, the
// content models (channeltype) with their custom fields, and the site's cfg_ variables
// (sysconfig). A plain value, copied freely between threads.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

struct SiteColumn {
    enum class Kind { List = 0, Cover = 1, Link = 2 }; // arctype.ispart
    int id = 0;
    int parent = 0;    // reid as stored; 0 for a top column
    int top = 0;       // topid
    int sortRank = 0;
    int model = 0;     // channeltype: a SiteModel's id
    QString name;      // typename
    QString folder;    // typedir, e.g. "{cmspath}/a/news"
    Kind kind = Kind::List;
    bool hidden = false; // ishidden=1
    int depth = 0;     // in the tree as arranged: 0 for a top column
    bool operator==(const SiteColumn &) const = default;
};

// A content model's custom field, from its fieldset: <field:NAME itemname="…" type="…" …>.
struct SiteField {
    QString name;   // as written
    QString label;  // itemname, or the name when it has none
    QString type;   // text, htmltext, int, img, select, …
    bool operator==(const SiteField &) const = default;
};

struct SiteModel {
    int id = 0;
    QString nid;      // "article", "image", …
    QString name;     // typename, e.g. "普通文章"
    QString addTable; // e.g. "dede_addonarticle"
    QList<SiteField> fields;
    bool operator==(const SiteModel &) const = default;
};

struct SiteStructure {
    // Each column followed by its children, siblings by sortrank, then id.
    QList<SiteColumn> columns;
    QList<SiteModel> models; // by id
    QHash<QString, QString> config; // sysconfig: varname ("cfg_webname") → value
    // What the arrangement had to mend: a cycle in reid broken, a parent that is no column.
    QStringList notes;

    // The column or model with this id, or nullptr. Linear the first time, then by an index.
    const SiteColumn *column(int id) const;
    const SiteModel *model(int id) const;
    // The columns' names with their ids, "公司动态 (12)", nearest to a name or an id first: for
    // "did you mean". At most `count`.
    QStringList nearestColumns(QStringView wanted, int count) const;

private:
    mutable QHash<int, qsizetype> m_columnIndex;
    mutable QHash<int, qsizetype> m_modelIndex;
};

// Arranges columns as read into the tree order of SiteStructure::columns, depths set. A column
// whose parent is no column is a top column (noted); a cycle in reid is broken at its
// lowest-numbered column, which becomes a top column (noted: "columns 5 → 6 → 5 form a cycle in
// reid; shown from 5"). Linear in the number of columns, with no recursion.
QList<SiteColumn> ArrangeColumns(QList<SiteColumn> rows, QStringList *notes);

// The fields of a channeltype.fieldset text, in their order.
QList<SiteField> ParseFieldset(QStringView fieldset);
