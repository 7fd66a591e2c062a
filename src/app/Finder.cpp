/*
 * Gathers what the finder can find from the snippet catalogue, the window's builders and the
 * user's saved tags, and lists those that answer the query as it is typed. Each row of the list
 * stores its entry's index in m_entries, so choosing and listed() read entries through that index,
 * and the list is rebuilt whenever the query or the entries change. The event filter turns keys
 * typed in the query box into moves of the selection, so the focus never leaves the box. Choosing
 * hides the frame and emits chosen; Escape, or the focus moving elsewhere, hides it with nothing
 * done.
 */
#include "app/Finder.h"

#include "core/BuilderDescriptions.h"
#include "core/SnippetCatalogue.h"
#include "core/UserTags.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Splits on LF only, and trimmed() then drops a CR and indentation: "\r\n  abc\r\n" gives "abc". A
// text with no non-blank line gives an empty preview.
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
    // A text of 20 lines shows its first 12 and a last line of "…"; one of 12 lines shows whole.
    const bool cut = lines.size() > 12;
    lines = lines.mid(0, 12);
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A line of 150 characters becomes its first 120 and "…".
        if (line.size() > 120)
            line = line.left(120) + u'…';
    }
    return lines.join(u'\n') + (cut ? u"\n…"_s : QString());
}

// Words authors use for the same thing as a caption or a tag's own word: a query of one of them
// also finds what the others find.
const QList<QStringList> &synonyms()
{
    // Built once, on the first call; a word in two groups would bring in only the first group's
    // words.
    static const QList<QStringList> groups = {
        {u"翻页"_s, u"分页"_s, u"pagelist"_s, u"pagebreak"_s},
        {u"日期"_s, u"时间"_s, u"pubdate"_s},
        {u"缩略图"_s, u"图片"_s, u"litpic"_s},
        {u"栏目"_s, u"typeid"_s, u"typename"_s},
        {u"导航"_s, u"channel"_s},
        {u"点击"_s, u"浏览"_s, u"人气"_s, u"click"_s},
        {u"摘要"_s, u"简介"_s, u"description"_s},
        {u"作者"_s, u"writer"_s},
        {u"来源"_s, u"source"_s},
        {u"轮播"_s, u"幻灯"_s, u"slideshow"_s},
        {u"正文"_s, u"主体"_s, u"body"_s},
    };
    return groups;
}

// A case-insensitive substring of the caption or the text; the place and the preview are not
// searched.
bool answers(const FinderEntry &entry, QStringView word)
{
    return entry.caption.contains(word, Qt::CaseInsensitive) || entry.text.contains(word, Qt::CaseInsensitive);
}

} // namespace

QList<FinderEntry> FinderEntries(QString *userTagsProblem)
{
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    QList<FinderEntry> entries;
    for (const SnippetPick &pick : catalogue.picks()) {
        if (!pick.isPick)
            continue; // a builder's piece: found through its builder
        const QString text = catalogue.text(pick.entryId);
        // Trimmed only for the place; the entry keeps the page as the catalogue has it. Page "P"
        // with group "G" gives "P › G", outside a group just "P".
        const QString page = pick.page.trimmed();
        entries.append({.kind = FinderEntry::Kind::Pick,
                        .caption = pick.caption,
                        .page = pick.page,
                        .group = pick.group,
                        .place = pick.group.isEmpty() ? page : page + u" › "_s + pick.group,
                        .preview = firstLine(text),
                        .text = text,
                        .entryId = pick.entryId,
                        .builder = {}});
    }
    for (const BuilderDescription &builder : WindowBuilderDescriptions()) {
        entries.append({.kind = FinderEntry::Kind::Builder,
                        .caption = builder.title,
                        .page = builder.page,
                        .group = {},
                        .place = builder.place,
                        .preview = builder.summary,
                        .text = builder.keywords,
                        .entryId = {},
                        .builder = builder.name});
    }
    // Kept to find each saved tag's builder by name, which gives the tag its page, place and
    // keywords.
    const QList<BuilderDescription> builders = WindowBuilderDescriptions();
    const UserTagList userTags = ReadUserTags(UserTagsPath());
    if (userTagsProblem)
        *userTagsProblem = userTags.problem;
    for (const UserTag &tag : userTags.tags) {
        const auto builder = std::find_if(builders.cbegin(), builders.cend(),
                                          [&tag](const BuilderDescription &known) { return known.name == tag.builder; });
        if (builder == builders.cend())
            continue; // kept by a version with other builders
        // The inputs as sorted "key=value" pairs, so the preview is the same whatever the
        // container's order: {b: 2, a: 1} shows "a=1  b=2".
        QStringList values;
        for (auto value = tag.inputs.cbegin(); value != tag.inputs.cend(); ++value)
            values.append(value.key() + u'=' + value.value());
        values.sort();
        entries.append({.kind = FinderEntry::Kind::UserTag,
                        .caption = tag.name,
                        .page = builder->page,
                        .group = {},
                        .place = u"我的标签 › "_s + builder->title,
                        .preview = values.isEmpty() ? builder->summary : values.join(u"  "_s),
                        .text = UserTagId(tag) + u' ' + builder->keywords,
                        .entryId = UserTagId(tag),
                        .builder = builder->name});
    }
    return entries;
}

bool FinderMatches(const FinderEntry &entry, QStringView query)
{
    if (query.isEmpty() || answers(entry, query))
        return true;
    // The query must equal a whole word of a group, case aside: "分页" finds an entry holding
    // "pagelist", but "分" names no group. Only the first group naming it is tried.
    for (const QStringList &group : synonyms()) {
        const bool named = std::any_of(group.cbegin(), group.cend(), [query](const QString &word) {
            return word.compare(query, Qt::CaseInsensitive) == 0;
        });
        if (named)
            return std::any_of(group.cbegin(), group.cend(), [&entry](const QString &word) { return answers(entry, word); });
    }
    return false;
}

Finder::Finder(QList<FinderEntry> entries, QWidget *parent)
    : QFrame(parent)
    , m_entries(std::move(entries))
    , m_query(new QLineEdit(this))
    , m_results(new QTreeWidget(this))
    , m_nothing(new QLabel(this))
{
    setObjectName(u"查找"_s);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    hide();

    m_query->setObjectName(u"查找框"_s);
    m_query->setAccessibleName(u"查找"_s);
    m_query->setPlaceholderText(u"查找标签、字段或生成（名称或内容，如 摘要、pubdate）"_s);
    m_query->setClearButtonEnabled(true);
    // Key presses in the query box go first through eventFilter, which turns navigation keys into
    // list moves while letters reach the box.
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

    m_nothing->setObjectName(u"没有找到"_s);
    m_nothing->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_nothing->setWordWrap(true);
    m_nothing->setTextFormat(Qt::PlainText);
    m_nothing->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_query);
    layout->addWidget(m_results);
    layout->addWidget(m_nothing, 1);

    connect(m_query, &QLineEdit::textChanged, this, &Finder::filter);
    connect(m_results, &QTreeWidget::itemClicked, this, &Finder::choose);
    // Clicking or tabbing anywhere else closes the finder, as a popup would close.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A null `now`, as when the application as a whole loses focus, leaves the finder open.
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
    // Clearing an already empty box emits no textChanged, so the list is rebuilt directly;
    // otherwise clearing refilters through the connection.
    if (m_query->text().isEmpty())
        filter(QString());
    else
        m_query->clear();
    show();
    raise();
    m_query->setFocus(Qt::ShortcutFocusReason);
}

void Finder::setEntries(QList<FinderEntry> entries)
{
    // Rows hold indexes into m_entries, so the list is rebuilt at once, with the query as it
    // stands.
    m_entries = std::move(entries);
    filter(m_query->text());
}

void Finder::dismiss()
{
    hide();
    // A QPointer: null once that widget is destroyed, and then no focus is set.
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

// As wide as some 46 Chinese characters and as tall as some 16 rows of the font in use, within
// the window; the name and place columns as wide as their longest texts, within a share of it.
void Finder::place()
{
    const QRect area = parentWidget()->rect();
    const int margin = 8;
    const QFontMetrics metrics = m_results->fontMetrics();
    const int character = metrics.horizontalAdvance(u'汉');
    const int width = std::min(area.width() - 2 * margin, 46 * character);
    // Sixteen rows at one and a half line heights each: a 20-pixel line gives 480 pixels below the
    // query box, within the window's margins.
    const int height = std::min(area.height() - 2 * margin, m_query->sizeHint().height() + 16 * metrics.height() * 3 / 2);
    setGeometry(area.left() + (area.width() - width) / 2, area.top() + margin, width, height);
    int caption = 0;
    int where = 0;
    // Every entry is measured, not only those listed, so the columns keep their widths as the
    // query narrows the list.
    for (const FinderEntry &entry : std::as_const(m_entries)) {
        caption = std::max(caption, metrics.horizontalAdvance(entry.caption));
        where = std::max(where, metrics.horizontalAdvance(entry.place));
    }
    const int padding = 2 * character;
    // A 644-pixel frame caps the columns at 231 and 193 pixels; the preview column takes the rest.
    m_results->setColumnWidth(0, std::min(caption + padding, width * 36 / 100));
    m_results->setColumnWidth(1, std::min(where + padding, width * 30 / 100));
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
        // An empty query puts every entry here, in order; a caption match is tested first, so
        // synonyms only add text matches.
        if (trimmed.isEmpty() || entry.caption.contains(trimmed, Qt::CaseInsensitive))
            byCaption.append(index);
        else if (FinderMatches(entry, trimmed))
            byText.append(index);
    }
    m_results->clear();
    QList<QTreeWidgetItem *> items;
    for (const int index : byCaption + byText) {
        const FinderEntry &entry = m_entries[index];
        auto *item = new QTreeWidgetItem(QStringList{entry.caption, entry.place, entry.preview});
        // The entry's index in m_entries, read back by listed and choose.
        item->setData(0, Qt::UserRole, index);
        // A pick's tooltip shows the start of its text; a builder's or a tag's repeats its
        // preview.
        item->setToolTip(2, entry.kind == FinderEntry::Kind::Pick ? startOf(entry.text) : entry.preview);
        items.append(item);
    }
    m_results->addTopLevelItems(items);
    // The first row is selected so that Return chooses it without a move first.
    if (!items.isEmpty())
        m_results->setCurrentItem(items.first());
    m_results->setVisible(!items.isEmpty());
    m_nothing->setVisible(items.isEmpty());
    m_nothing->setText(items.isEmpty() ? u"没有找到“%1”：试试名称的一部分、标签里的词（如 pubdate、typeid）或 翻页、栏目 这样的说法"_s.arg(trimmed)
                                       : QString());
}

void Finder::moveSelection(int rows)
{
    const int count = m_results->topLevelItemCount();
    if (count == 0)
        return;
    QTreeWidgetItem *current = m_results->currentItem();
    // With no current row the start is -1, so Down and Up both select row 0; with 5 rows, row 3
    // moved by a page of 10 lands on row 4.
    const int row = current ? m_results->indexOfTopLevelItem(current) : -1;
    QTreeWidgetItem *next = m_results->topLevelItem(std::clamp(row + rows, 0, count - 1));
    m_results->setCurrentItem(next);
    m_results->scrollToItem(next);
}

void Finder::choose(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Copied, so the entry stays whole even if a slot of chosen replaces m_entries through
    // setEntries.
    const FinderEntry entry = m_entries[item->data(0, Qt::UserRole).toInt()];
    // Hidden before the signal; unlike dismiss, this does not restore the earlier focus.
    hide();
    emit chosen(entry);
}

bool Finder::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the query box are handled here; anything else goes on as usual.
    if (watched != m_query || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The rows that fit the viewport, less one: 400 pixels with 20-pixel rows pages by 19. Both
    // max() calls keep it at least 1 on an empty list.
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
        // With no current item choose does nothing, and the key is still consumed.
        choose(m_results->currentItem());
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    default:
        return QFrame::eventFilter(watched, event);
    }
}
