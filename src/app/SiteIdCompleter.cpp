#include "app/SiteIdCompleter.h"

#include <QListView>

SiteIdCompleter::SiteIdCompleter(QObject *parent)
    : QCompleter(parent)
{
    setModel(&m_shown);
    setCompletionMode(QCompleter::PopupCompletion);
    setFilterMode(Qt::MatchContains);
    setCaseSensitivity(Qt::CaseInsensitive);
    setMaxVisibleItems(12);
    // A site may have thousands of columns: rows of one height spare measuring each one as the
    // list is shown.
    auto *list = new QListView;
    list->setUniformItemSizes(true);
    setPopup(list);
}

void SiteIdCompleter::setChoices(const QList<SiteChoice> &choices)
{
    QStringList shown;
    shown.reserve(choices.size());
    m_ids.clear();
    m_ids.reserve(choices.size());
    for (const SiteChoice &choice : choices) {
        shown.append(choice.shown);
        m_ids.append(choice.id);
    }
    m_shown.setStringList(shown);
}

QString SiteIdCompleter::pathFromIndex(const QModelIndex &index) const
{
    return m_ids.value(index.row());
}
