#pragma once
// The completer of a box that takes a column's or a model's id: it lists the site's columns or
// models by name as the user types ("公司", "news" or "12" all find "公司动态 · 12 · 文章"), and
// the one taken puts its id into the box.

#include "core/site/SiteChoices.h"

#include <QCompleter>
#include <QStringList>
#include <QStringListModel>

class SiteIdCompleter : public QCompleter {
    Q_OBJECT
public:
    explicit SiteIdCompleter(QObject *parent = nullptr);
    void setChoices(const QList<SiteChoice> &choices);
    // The id of the choice: what goes into the box.
    QString pathFromIndex(const QModelIndex &index) const override;

private:
    QStringListModel m_shown;
    QStringList m_ids; // by row of m_shown
};
