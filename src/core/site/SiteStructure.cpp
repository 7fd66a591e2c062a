/*
 * Holds a site's columns and models and looks them up by id through indexes built on first use.
 * ArrangeColumns turns the flat column rows into tree order with depths, reporting duplicates,
 * missing parents and parent cycles in notes rather than failing. nearestColumns ranks columns for
 * suggestions when an id or name matches nothing. ParseFieldset reads the field tags of a model's
 * field list into names, labels and types.
 */
#include "core/site/SiteStructure.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

const SiteColumn *SiteStructure::column(int id) const
{
    // Rebuilt whenever the index size differs from the column count, which also covers the first
    // call on an empty index.
    if (m_columnIndex.size() != columns.size()) {
        m_columnIndex.clear();
        for (qsizetype i = 0; i < columns.size(); ++i)
            m_columnIndex.insert(columns[i].id, i);
    }
    const auto found = m_columnIndex.constFind(id);
    // The pointer stays valid only while columns is not changed.
    return found == m_columnIndex.cend() ? nullptr : &columns[*found];
}

const SiteModel *SiteStructure::model(int id) const
{
    if (m_modelIndex.size() != models.size()) {
        m_modelIndex.clear();
        for (qsizetype i = 0; i < models.size(); ++i)
            m_modelIndex.insert(models[i].id, i);
    }
    const auto found = m_modelIndex.constFind(id);
    return found == m_modelIndex.cend() ? nullptr : &models[*found];
}

QStringList SiteStructure::nearestColumns(QStringView wanted, int count) const
{
    bool number = false;
    // A numeric query ranks by distance of ids; any other text ranks name matches
    // (case-insensitive) at 0 and the rest at 1.
    const qint64 id = wanted.trimmed().toLongLong(&number);
    QList<std::pair<qint64, qsizetype>> ranked;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const qint64 distance = number ? std::abs(qint64(columns[i].id) - id)
                                       : (columns[i].name.contains(wanted, Qt::CaseInsensitive) ? 0 : 1);
        ranked.append({distance, i});
    }
    // Ties go to the lower id. For query "12" and ids 10, 13, 20, distances 2, 1, 8 give 13, 10,
    // 20.
    std::stable_sort(ranked.begin(), ranked.end(), [this](const auto &a, const auto &b) {
        return a.first < b.first || (a.first == b.first && columns[a.second].id < columns[b.second].id);
    });
    QStringList names;
    // Each suggestion reads "name (id)"; fewer than count come back when there are fewer columns.
    for (qsizetype i = 0; i < ranked.size() && i < count; ++i)
        names.append(u"%1 (%2)"_s.arg(columns[ranked[i].second].name).arg(columns[ranked[i].second].id));
    return names;
}

QList<SiteColumn> ArrangeColumns(QList<SiteColumn> rows, QStringList *notes)
{
    const qsizetype n = rows.size();
    QHash<int, qsizetype> byId;
    byId.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // Only the first row with an id is indexed; later ones are noted here and skipped below by
        // comparing byId with their index.
        if (byId.contains(rows[i].id)) {
            notes->append(u"column %1 is stored twice; the first row is used"_s.arg(rows[i].id));
            continue;
        }
        byId.insert(rows[i].id, i);
    }
    // Siblings are ordered by sortRank, then by id on equal ranks.
    const auto before = [&rows](qsizetype a, qsizetype b) {
        return rows[a].sortRank < rows[b].sortRank || (rows[a].sortRank == rows[b].sortRank && rows[a].id < rows[b].id);
    };
    // Each row's parent row, or -1 for a top column.
    QList<qsizetype> parentOf(n, -1);
    QList<QList<qsizetype>> children(n);
    QList<qsizetype> roots;
    for (qsizetype i = 0; i < n; ++i) {
        if (byId.value(rows[i].id) != i)
            continue;
        const int parent = rows[i].parent;
        // A parent of 0 marks a top column.
        if (parent == 0) {
            roots.append(i);
            continue;
        }
        const auto found = byId.constFind(parent);
        if (found == byId.cend()) {
            notes->append(u"column %1's parent %2 is no column; it is shown as a top column"_s.arg(rows[i].id).arg(parent));
            roots.append(i);
            continue;
        }
        parentOf[i] = *found;
        children[*found].append(i);
    }
    for (QList<qsizetype> &list : children)
        std::sort(list.begin(), list.end(), before);
    std::sort(roots.begin(), roots.end(), before);

    QList<SiteColumn> arranged;
    arranged.reserve(n);
    QList<bool> placed(n, false);
    // Depth first, without recursion: a stack of (row, depth), children pushed in reverse.
    const auto place = [&](qsizetype root) {
        QList<std::pair<qsizetype, int>> stack = {{root, 0}};
        while (!stack.isEmpty()) {
            const auto [row, depth] = stack.takeLast();
            if (placed[row])
                continue;
            placed[row] = true;
            SiteColumn column = rows[row];
            column.depth = depth;
            arranged.append(column);
            const QList<qsizetype> &below = children[row];
            // Children are pushed last-first so the first child is popped first, keeping sibling
            // order in the output.
            for (qsizetype k = below.size(); k-- > 0;) {
                if (!placed[below[k]])
                    stack.append({below[k], depth + 1});
            }
        }
    };
    for (qsizetype root : std::as_const(roots))
        place(root);

    // What is left hangs below a cycle: walk up from it until a row repeats, and break the cycle
    // at its lowest id.
    for (qsizetype start = 0; start < n; ++start) {
        // Rows still unplaced after the roots are cycle members or hang below a cycle; duplicates
        // are skipped.
        if (placed[start] || byId.value(rows[start].id) != start)
            continue;
        QHash<qsizetype, qsizetype> onPath; // row → position on the walk
        QList<qsizetype> path;
        qsizetype row = start;
        // Every unplaced row's chain of parents leads into a cycle without reaching -1, because a
        // chain ending at a top column would already be placed. The first repeated row marks where
        // the cycle starts.
        while (!onPath.contains(row)) {
            onPath.insert(row, path.size());
            path.append(row);
            row = parentOf[row];
        }
        // Rows 7→5, 5→6, 6→5 give path 7, 5, 6 with 5 repeating at position 1, so the cycle is 5,
        // 6.
        const QList<qsizetype> cycle = path.mid(onPath.value(row));
        qsizetype lowest = cycle.first();
        for (qsizetype member : cycle) {
            if (rows[member].id < rows[lowest].id)
                lowest = member;
        }
        // The cycle as reid leads, from the lowest id: 5 → 6 → 5.
        QStringList ids;
        const qsizetype from = cycle.indexOf(lowest);
        // Runs one step past the cycle's length so the first id repeats at the end: 5 → 6 → 5.
        for (qsizetype k = 0; k <= cycle.size(); ++k)
            ids.append(QString::number(rows[cycle[(from + k) % cycle.size()]].id));
        if (cycle.size() == 1)
            notes->append(u"column %1 names itself as its parent (reid); it is shown as a top column"_s.arg(rows[lowest].id));
        else
            notes->append(u"columns %1 form a cycle in reid; shown from %2 as a top column"_s.arg(ids.join(u" → "_s))
                              .arg(rows[lowest].id));
        // Places the lowest id at depth 0 with its subtree, which covers the rest of the cycle and
        // rows below it, so later starts are skipped.
        place(lowest);
    }
    return arranged;
}

QList<SiteField> ParseFieldset(QStringView fieldset)
{
    QList<SiteField> fields;
    QSet<QString> seen;
    static constexpr QStringView open = u"<field:";
    qsizetype at = 0;
    // Tags are found case-insensitively; each loop resumes after the previous tag's attributes.
    while ((at = fieldset.indexOf(open, at, Qt::CaseInsensitive)) >= 0) {
        qsizetype i = at + open.size();
        const qsizetype nameStart = i;
        // The field name ends at a space, ">" or "/": "<field:body itemname='Text'>" gives "body".
        while (i < fieldset.size() && !fieldset[i].isSpace() && fieldset[i] != u'>' && fieldset[i] != u'/')
            ++i;
        SiteField field;
        field.name = fieldset.sliced(nameStart, i - nameStart).toString();
        // Attributes up to the closing ">": name="value", name='value' or name=value.
        while (i < fieldset.size() && fieldset[i] != u'>') {
            if (fieldset[i].isSpace() || fieldset[i] == u'/') {
                ++i;
                continue;
            }
            const qsizetype keyStart = i;
            while (i < fieldset.size() && fieldset[i] != u'=' && !fieldset[i].isSpace() && fieldset[i] != u'>')
                ++i;
            const QString key = fieldset.sliced(keyStart, i - keyStart).toString().toLower();
            while (i < fieldset.size() && fieldset[i].isSpace())
                ++i;
            // An attribute without "=" is dropped; the next pass skips the space after it.
            if (i >= fieldset.size() || fieldset[i] != u'=')
                continue;
            ++i;
            while (i < fieldset.size() && fieldset[i].isSpace())
                ++i;
            QString value;
            if (i < fieldset.size() && (fieldset[i] == u'"' || fieldset[i] == u'\'')) {
                const QChar quote = fieldset[i++];
                // An unclosed quote takes the rest of the text as the value and ends the scan.
                const qsizetype end = fieldset.indexOf(quote, i);
                const qsizetype stop = end < 0 ? fieldset.size() : end;
                value = fieldset.sliced(i, stop - i).toString();
                i = end < 0 ? stop : end + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < fieldset.size() && !fieldset[i].isSpace() && fieldset[i] != u'>')
                    ++i;
                value = fieldset.sliced(valueStart, i - valueStart).toString();
            }
            if (key == u"itemname")
                field.label = value;
            else if (key == u"type")
                field.type = value;
        }
        at = i;
        // Names are deduplicated case-insensitively, keeping the first; an empty name is dropped.
        if (field.name.isEmpty() || seen.contains(field.name.toLower()))
            continue;
        seen.insert(field.name.toLower());
        // A field without itemname is labelled with its own name.
        if (field.label.isEmpty())
            field.label = field.name;
        fields.append(field);
    }
    return fields;
}
