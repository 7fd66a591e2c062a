// Values that name the site's own columns and models: typeid and notypeid name columns
// (arctype), channelid a content model (channeltype), addfields that model's fields. Checked
// only when the site's database was read (KnownNames::structure).
// Each rule's catalogue entry, then the code that finds it.
#include "core/rules/CheckerParts.h"
#include "core/ClosestName.h"
#include "core/site/SiteStructure.h"

using namespace Qt::StringLiterals;

namespace checker {

// Builds the catalogue entries for the five rules that need the site's database; each example's
// column and model numbers match the sample site that its behaviour text describes.
QList<CheckRule> SiteRules()
{
    return {
        {.id = QString::fromUtf16(kUnknownColumn),
         .severity = Severity::Warning,
         .title = u"typeid 指的栏目在网站里没有"_s,
         .behaviour = u"typeid、notypeid 和 {dede:channel} 的 typeid 是栏目 ID（网站数据库 arctype 表的 id）；"
                      u"网站没有这个栏目时标签查不到东西，页面上这一块空白，不报错。只在读到网站的数据库时检查"
                      u"（例子里的网站有栏目 1 新闻中心、2 公司动态、3 内部通知、4 友情链接）。"_s,
         .example = u"{dede:arclist typeid='99' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .right = u"{dede:arclist typeid='2' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .fix = u"改成网站里有的栏目 ID（`vellumark site columns` 列出全部栏目），或在后台先建这个栏目。"_s},
        {.id = QString::fromUtf16(kUnknownModel),
         .severity = Severity::Warning,
         .title = u"channelid 指的内容模型在网站里没有"_s,
         .behaviour = u"channelid 是内容模型 ID（channeltype 表的 id）；网站没有这个模型时查不到文章，"
                      u"addfields 的字段也取不到。只在读到网站的数据库时检查（例子里的网站有模型 1 article、2 image）。"_s,
         .example = u"{dede:arclist channelid='17' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .right = u"{dede:arclist channelid='1' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .fix = u"改成网站里有的模型 ID（`vellumark site` 列出模型数）。"_s},
        {.id = QString::fromUtf16(kFieldNotInModel),
         .severity = Severity::Warning,
         .title = u"addfields 的字段不在 channelid 的模型里"_s,
         .behaviour = u"addfields 从 channelid 模型的附加表取字段；模型没有这个字段时 SQL 出错，整个标签什么也不显示。"
                      u"只在读到网站的数据库时检查（例子里的网站的 article 模型有字段 body、author）。"_s,
         .example = u"{dede:arclist channelid='1' addfields='author,price'}<li>[field:price/]</li>{/dede:arclist}"_s,
         .right = u"{dede:arclist channelid='1' addfields='author'}<li>[field:author/]</li>{/dede:arclist}"_s,
         .fix = u"只写这个模型有的字段（后台“内容模型管理”里的字段名），或把 channelid 改成有这个字段的模型。"_s},
        {.id = QString::fromUtf16(kHiddenColumn),
         .severity = Severity::Note,
         .title = u"typeid 指的是隐藏栏目"_s,
         .behaviour = u"隐藏栏目（ishidden=1）不出现在 {dede:channel} 的栏目列表和导航里；arclist 不看隐藏与否，照样列出它的文章。"
                      u"只在读到网站的数据库时检查（例子里的栏目 3 是隐藏栏目）。"_s,
         .example = u"{dede:arclist typeid='3' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .right = u"{dede:arclist typeid='2' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .fix = u"确认要列出隐藏栏目的内容；不想要时换一个栏目。"_s},
        {.id = QString::fromUtf16(kCoverColumn),
         .severity = Severity::Note,
         .title = u"列文章的标签指向封面栏目或外部链接"_s,
         .behaviour = u"封面栏目（ispart=1）自己没有文章，文章在它的子栏目里：arclist 的单个 typeid 会带上子栏目，"
                      u"逗号列表却只取列出的栏目（getall='1' 才带子栏目）；外部链接栏目（ispart=2）没有文章。"
                      u"只在读到网站的数据库时检查（例子里的栏目 1 是封面，4 是外部链接）。"_s,
         .example = u"{dede:arclist typeid='1,4' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .right = u"{dede:arclist typeid='1,2' getall='1' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .fix = u"列出封面栏目的子栏目，或加 getall='1'；外部链接栏目换成有文章的栏目。"_s},
    };
}

namespace {

// The tags that list articles by typeid: arclist and the names that run it.
bool listsArticles(QStringView base)
{
    // Built once on first call; the lookup compares the name exactly, so the caller must pass base
    // in lower case for a match.
    static const QSet<QString> names = {u"arclist"_s, u"artlist"_s, u"likeart"_s, u"hotart"_s, u"imglist"_s,
                                        u"imginfolist"_s, u"coolart"_s, u"specart"_s, u"autolist"_s, u"arclistsg"_s};
    return names.contains(base.toString());
}

} // namespace

// Works in three steps: gather channelid, addfields and getall; check each id in typeid and
// notypeid against the site's columns; then check channelid against the models and addfields
// against that model's fields.
void Checker::checkSiteValues(const Header &header, QStringView base, const QList<Attribute> &attributes)
{
    // No structure means the database was not read, and nothing here is checked.
    if (!m_names.structure)
        return;
    const SiteStructure &site = *m_names.structure;
    const Attribute *channel = nullptr;
    const Attribute *addfields = nullptr;
    bool getall = false;
    // The pointers stay valid only while attributes lives, which covers this call; when an
    // attribute is repeated, the last effective one wins.
    for (const Attribute &attribute : attributes) {
        if (attribute.broken || !attribute.effective)
            continue;
        if (attribute.name == u"channelid")
            channel = &attribute;
        else if (attribute.name == u"addfields")
            addfields = &attribute;
        else if (attribute.name == u"getall")
            getall = content(attribute).trimmed() == u"1";
    }
    for (const Attribute &attribute : attributes) {
        // With no columns read there is nothing to compare ids against, so typeid checks are
        // skipped, but the channelid checks below still run.
        if (attribute.broken || !attribute.effective || (attribute.name != u"typeid" && attribute.name != u"notypeid")
            || site.columns.isEmpty())
            continue;
        const QStringView value = content(attribute);
        // Taken from the whole value: typeid='1,4' makes every part "several", while typeid='1'
        // alone does not, because a single id brings in its child columns.
        const bool several = value.contains(u',');
        // Using <= visits the part after the last comma. For "1,4" (size 3): from 0 gives "1",
        // from 2 finds no comma, so comma is 3 and the part is "4", and from becomes 4, which ends
        // the loop.
        for (qsizetype from = 0; from <= value.size();) {
            qsizetype comma = value.indexOf(u',', from);
            if (comma < 0)
                comma = value.size();
            const QStringView raw = value.sliced(from, comma - from);
            const QStringView part = raw.trimmed();
            // Points at the part's first non-space character. For "1, 4", the second raw part is "
            // 4" with from 2, so at is contentStart+3.
            const qsizetype at = attribute.contentStart + from + (part.isEmpty() ? 0 : raw.indexOf(part.front()));
            from = comma + 1;
            // More than nine digits is skipped so that toInt cannot overflow an int; empty and
            // non-digit parts are skipped too.
            if (part.isEmpty() || !isDigits(part) || part.size() > 9)
                continue;
            const int id = part.toInt();
            // A zero id, written as "0" or "00", is never looked up.
            if (id == 0)
                continue;
            const SiteColumn *column = site.column(id);
            // A missing column is warned about with up to three nearest columns, and the hidden
            // and cover notes are skipped for it.
            if (!column) {
                add(at, Severity::Warning, kUnknownColumn,
                    u"%1 的 %2 指的栏目 %3 在网站里没有，这部分查不到东西；最近的栏目：%4"_s.arg(
                        header.label, attribute.name, part.toString(), site.nearestColumns(part, 3).join(u"、"_s)));
                continue;
            }
            // Reads like 公司动态（2） in the messages below.
            const QString named = u"%1（%2）"_s.arg(column->name).arg(column->id);
            // Noted for both typeid and notypeid, on any tag.
            if (column->hidden)
                add(at, Severity::Note, kHiddenColumn,
                    u"%1 的 %2 指的 %3 是隐藏栏目：{dede:channel} 和导航不列出它，arclist 照样列出它的文章"_s.arg(
                        header.label, attribute.name, named));
            // Cover and link notes apply only to typeid on the article-listing tags.
            if (attribute.name != u"typeid" || !listsArticles(base))
                continue;
            // A link column is always noted here; a cover column only in a comma list without
            // getall. typeid='1,4' on the sample site gives a cover note for 1 and a link note for
            // 4.
            if (column->kind == SiteColumn::Kind::Link)
                add(at, Severity::Note, kCoverColumn,
                    u"%1 的 typeid 指的 %2 是外部链接栏目，没有文章"_s.arg(header.label, named));
            else if (column->kind == SiteColumn::Kind::Cover && several && !getall)
                add(at, Severity::Note, kCoverColumn,
                    u"%1 的 typeid 指的 %2 是封面栏目，自己没有文章；逗号列表不带子栏目，加 getall='1' 才带上"_s.arg(
                        header.label, named));
        }
    }

    // Without channelid, addfields is never checked either.
    if (!channel || site.models.isEmpty())
        return;
    const QStringView channelValue = content(*channel).trimmed();
    bool number = false;
    // Parsed from the trimmed value, so "1,2" or "abc" fails and nothing more is checked.
    const int modelId = channelValue.toInt(&number);
    if (!number || modelId == 0)
        return;
    const SiteModel *model = site.model(modelId);
    if (!model) {
        QStringList models;
        // Each model is listed as "id nid", for example "1 article、2 image".
        for (const SiteModel &known : site.models)
            models.append(u"%1 %2"_s.arg(known.id).arg(known.nid));
        add(channel->contentStart, Severity::Warning, kUnknownModel,
            u"%1 的 channelid 指的内容模型 %2 在网站里没有；网站的模型：%3"_s.arg(header.label, channelValue.toString(),
                                                                                      models.join(u"、"_s)));
        return;
    }
    // addfields is checked only once the model is known.
    if (!addfields)
        return;
    QStringList fieldNames;
    QSet<QString> lowerNames;
    // fieldNames keeps the model's order for the message and the closest-name search; lowerNames
    // gives a case-insensitive membership test.
    for (const SiteField &field : model->fields) {
        fieldNames.append(field.name.toLower());
        lowerNames.insert(field.name.toLower());
    }
    const QStringView list = content(*addfields);
    // Walks the comma list the same way as the typeid loop above, with at pointing at each name's
    // first non-space character.
    for (qsizetype from = 0; from <= list.size();) {
        qsizetype comma = list.indexOf(u',', from);
        if (comma < 0)
            comma = list.size();
        const QStringView raw = list.sliced(from, comma - from);
        const QStringView name = raw.trimmed();
        const qsizetype at = addfields->contentStart + from + (name.isEmpty() ? 0 : raw.indexOf(name.front()));
        from = comma + 1;
        if (name.isEmpty() || lowerNames.contains(name.toString().toLower()))
            continue;
        // May be empty when no field is close enough; the warning is still given, just without a
        // suggestion.
        const QString closest = ClosestName(name.toString().toLower(), fieldNames, TypoEdits(name));
        QString message = u"%1 的 addfields 里的 %2 不是模型 %3（%4）的字段，SQL 出错时整个标签什么也不显示；这个模型的字段：%5"_s.arg(
            header.label, name.toString(), model->nid, QString::number(model->id),
            fieldNames.isEmpty() ? u"（没有）"_s : fieldNames.join(u"、"_s));
        QList<TextEdit> suggestion;
        if (!closest.isEmpty())
            suggestion.append({at, name.size(), closest});
        // The closest name goes in the suggestion slot with no fix edits, so it is offered but
        // never applied automatically.
        add(at, Severity::Warning, kFieldNotInModel, message, {}, suggestion);
    }
}

} // namespace checker
