#include "app/Finder.h"

#include "core/BuilderDescriptions.h"
#include "core/SnippetCatalogue.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString firstLine(const QString &text)
{
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed.toString();
    }
    return {};
}

// A tooltip shows the start of a text: enough lines to recognise it.
QString startOf(const QString &text)
{
    QStringList lines = text.split(u'\n');
    const bool cut = lines.size() > 12;
    lines = lines.mid(0, 12);
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.size() > 120)
            line = line.left(120) + u'…';
    }
    return lines.join(u'\n') + (cut ? u"\n…"_s : QString());
}

} // namespace

QList<FinderEntry> FinderEntries()
{
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    QList<FinderEntry> entries;
    for (const SnippetPick &pick : catalogue.picks()) {
        if (!pick.isPick)
            continue; // a builder's piece: found through its builder
        const QString text = catalogue.text(pick.entryId);
        entries.append({.kind = FinderEntry::Kind::Pick,
                        .caption = pick.caption,
                        .page = pick.page,
                        .preview = firstLine(text),
                        .text = text,
                        .entryId = pick.entryId,
                        .builder = {}});
    }
    for (const BuilderDescription &builder : WindowBuilderDescriptions()) {
        entries.append({.kind = FinderEntry::Kind::Builder,
                        .caption = builder.title,
                        .page = builder.page,
                        .preview = builder.summary,
                        .text = builder.keywords,
                        .entryId = {},
                        .builder = builder.name});
    }
    return entries;
}

bool FinderMatches(const FinderEntry &entry, QStringView query)
{
    return query.isEmpty() || entry.caption.contains(query, Qt::CaseInsensitive)
        || entry.text.contains(query, Qt::CaseInsensitive);
}

Finder::Finder(QList<FinderEntry> entries, QWidget *parent)
    : QFrame(parent)
    , m_entries(std::move(entries))
    , m_query(new QLineEdit(this))
    , m_results(new QTreeWidget(this))
{
    setObjectName(u"查找"_s);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    hide();

    m_query->setObjectName(u"查找框"_s);
    m_query->setAccessibleName(u"查找"_s);
    m_query->setPlaceholderText(u"查找标签、字段或生成（名称或内容，如 摘要、pubdate）"_s);
    m_query->setClearButtonEnabled(true);
    m_query->installEventFilter(this);

    m_results->setObjectName(u"查找结果"_s);
    m_results->setAccessibleName(u"查找结果"_s);
    m_results->setColumnCount(3);
    m_results->setHeaderLabels({u"名称"_s, u"页面"_s, u"内容"_s});
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setAllColumnsShowFocus(true);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keys stay with the query box; the list follows them and takes clicks.
    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->header()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_query);
    layout->addWidget(m_results);

    connect(m_query, &QLineEdit::textChanged, this, &Finder::filter);
    connect(m_results, &QTreeWidget::itemClicked, this, &Finder::choose);
    // Clicking or tabbing anywhere else closes the finder, as a popup would close.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (isVisible() && now && now != this && !isAncestorOf(now))
            hide();
    });
}

void Finder::open()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != this && !isAncestorOf(focus))
        m_focusBefore = focus;
    place();
    if (m_query->text().isEmpty())
        filter(QString());
    else
        m_query->clear();
    show();
    raise();
    m_query->setFocus(Qt::ShortcutFocusReason);
}

void Finder::dismiss()
{
    hide();
    if (m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

QList<FinderEntry> Finder::listed() const
{
    QList<FinderEntry> entries;
    for (int row = 0; row < m_results->topLevelItemCount(); ++row)
        entries.append(m_entries[m_results->topLevelItem(row)->data(0, Qt::UserRole).toInt()]);
    return entries;
}

void Finder::place()
{
    const QRect area = parentWidget()->rect();
    const int margin = 8;
    const int width = std::min(area.width() - 2 * margin, 600);
    const int height = std::min(area.height() - 2 * margin, 380);
    setGeometry(area.left() + (area.width() - width) / 2, area.top() + margin, width, height);
    m_results->setColumnWidth(0, width * 34 / 100);
    m_results->setColumnWidth(1, width * 16 / 100);
}

// Lists the entries that answer the query: those whose caption holds it first, then those whose
// text does, each in the catalogue's order; the first is selected.
void Finder::filter(const QString &query)
{
    const QString trimmed = query.trimmed();
    QList<int> byCaption;
    QList<int> byText;
    for (int index = 0; index < m_entries.size(); ++index) {
        const FinderEntry &entry = m_entries[index];
        if (trimmed.isEmpty() || entry.caption.contains(trimmed, Qt::CaseInsensitive))
            byCaption.append(index);
        else if (FinderMatches(entry, trimmed))
            byText.append(index);
    }
    m_results->clear();
    QList<QTreeWidgetItem *> items;
    for (const int index : byCaption + byText) {
        const FinderEntry &entry = m_entries[index];
        auto *item = new QTreeWidgetItem(QStringList{entry.caption, entry.page.trimmed(), entry.preview});
        item->setData(0, Qt::UserRole, index);
        item->setToolTip(2, entry.kind == FinderEntry::Kind::Pick ? startOf(entry.text) : entry.preview);
        items.append(item);
    }
    m_results->addTopLevelItems(items);
    if (!items.isEmpty())
        m_results->setCurrentItem(items.first());
}

void Finder::moveSelection(int rows)
{
    const int count = m_results->topLevelItemCount();
    if (count == 0)
        return;
    QTreeWidgetItem *current = m_results->currentItem();
    const int row = current ? m_results->indexOfTopLevelItem(current) : -1;
    QTreeWidgetItem *next = m_results->topLevelItem(std::clamp(row + rows, 0, count - 1));
    m_results->setCurrentItem(next);
    m_results->scrollToItem(next);
}

void Finder::choose(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const FinderEntry entry = m_entries[item->data(0, Qt::UserRole).toInt()];
    hide();
    emit chosen(entry);
}

bool Finder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_query || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int page = std::max(1, m_results->viewport()->height() / std::max(1, m_results->sizeHintForRow(0)) - 1);
    switch (key->key()) {
    case Qt::Key_Down:
        moveSelection(1);
        return true;
    case Qt::Key_Up:
        moveSelection(-1);
        return true;
    case Qt::Key_PageDown:
        moveSelection(page);
        return true;
    case Qt::Key_PageUp:
        moveSelection(-page);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(m_results->currentItem());
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    default:
        return QFrame::eventFilter(watched, event);
    }
}
