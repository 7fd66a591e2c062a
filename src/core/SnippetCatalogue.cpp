#include "core/SnippetCatalogue.h"

#include <QFile>

#include <algorithm>

// Q_INIT_RESOURCE declares the resource's init function, so it has to be used at global scope.
// The resource lives in a static library: registering it here makes sure it is there whichever
// way the library ends up linked. Registering twice is harmless.
static void initSnippetResources()
{
    Q_INIT_RESOURCE(vellumark_snippets);
}

using namespace Qt::StringLiterals;

namespace {

const QString kRoot = u":/snippets/"_s;
const QString kTextSuffix = u".txt"_s;
const QString kIndexHeader = u"id\tpage\tkind\tcaption\tgroup"_s;

QByteArray readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Snippet resource %s cannot be read", qUtf8Printable(path));
    return file.readAll();
}

} // namespace

SnippetCatalogue::SnippetCatalogue()
{
    initSnippetResources();
    loadIndex();
    // Every entry has a row in the index; its text is read when it is first asked for, so the
    // window starts without unpacking any.
    for (const SnippetPick &pick : std::as_const(m_picks))
        m_ids.append(pick.entryId);
    m_ids.sort();
    m_ids.removeDuplicates();
}

const SnippetCatalogue &SnippetCatalogue::instance()
{
    static const SnippetCatalogue catalogue;
    return catalogue;
}

// index.tsv: a header line, then one TAB-separated row per pick or builder's piece. Fields are taken as they stand,
// spaces included: a page caption and some descriptions begin or end with one.
void SnippetCatalogue::loadIndex()
{
    const QString index = QString::fromUtf8(readResource(kRoot + u"index.tsv"_s));
    QStringList lines = index.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || lines.first() != kIndexHeader)
        qFatal("The snippet index does not start with its header line");
    for (qsizetype number = 1; number < lines.size(); ++number) {
        const QString &line = lines[number];
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 5 || (fields[2] != u"pick" && fields[2] != u"piece"))
            qFatal("Line %lld of the snippet index is not an id, a page, pick or piece, a caption and a group",
                   static_cast<long long>(number + 1));
        m_picks.append({.entryId = fields[0],
                        .page = fields[1],
                        .isPick = fields[2] == u"pick",
                        .caption = fields[3],
                        .group = fields[4]});
    }
}

QString SnippetCatalogue::text(QStringView id) const
{
    const QString key = id.toString();
    if (const auto cached = m_texts.constFind(key); cached != m_texts.cend())
        return *cached;
    if (!contains(id))
        qFatal("Unknown snippet %s", qUtf8Printable(key));
    // The files hold UTF-8 and nothing else: no byte order mark, no conversion of line breaks.
    const QString text = QString::fromUtf8(readResource(kRoot + key + kTextSuffix));
    m_texts.insert(key, text);
    return text;
}

bool SnippetCatalogue::contains(QStringView id) const
{
    return std::binary_search(m_ids.cbegin(), m_ids.cend(), id.toString());
}

QStringList SnippetCatalogue::ids() const
{
    return m_ids;
}

const QList<SnippetPick> &SnippetCatalogue::picks() const
{
    return m_picks;
}
