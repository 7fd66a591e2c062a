/*
 * Builds the entries of an id box from a site's structure and describes the ids typed into one.
 * modelName and marks are shared by both, so a column reads the same in the list and in the
 * description.
 */
#include "core/site/SiteChoices.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// A model id the site lacks falls back to a generic text carrying the id, so the column still gets
// a label.
QString modelName(const SiteStructure &site, int id)
{
    const SiteModel *model = site.model(id);
    return model ? model->name : u"模型 %1"_s.arg(id);
}

// What sets a column apart in the list: hidden, a cover page, a link out.
QString marks(const SiteColumn &column)
{
    QStringList said;
    if (column.kind == SiteColumn::Kind::Cover)
        said << u"封面"_s;
    else if (column.kind == SiteColumn::Kind::Link)
        said << u"外部链接"_s;
    if (column.hidden)
        said << u"隐藏"_s;
    // Example: a hidden cover column gets "（封面，隐藏）"; a visible list column gets nothing.
    return said.isEmpty() ? QString() : u"（"_s + said.join(u'，') + u"）"_s;
}

} // namespace

QList<SiteChoice> SiteChoicesFor(const SiteStructure &site, SiteLookup lookup, const QString &modelId)
{
    QList<SiteChoice> choices;
    if (lookup == SiteLookup::Column) {
        choices.reserve(site.columns.size());
        for (const SiteColumn &column : site.columns) {
            const QString id = QString::number(column.id);
            // Two spaces per depth level, capped at depth 8: a column at depth 10 is indented 16
            // spaces, like one at depth 8. The order is site.columns' own.
            choices.append({id, QString(2 * std::min(column.depth, 8), u' ') + column.name + u" · "_s + id + u" · "_s
                                    + modelName(site, column.model) + marks(column)});
        }
    } else if (lookup == SiteLookup::Field) {
        bool number = false;
        // A modelId that is blank, not a number or no model of the site leaves chosen null, and
        // then every model's fields are offered, each followed by its model's name.
        const int id = modelId.trimmed().toInt(&number);
        const SiteModel *chosen = number ? site.model(id) : nullptr;
        QStringList seen;
        for (const SiteModel &each : site.models) {
            if (chosen && each.id != chosen->id)
                continue;
            for (const SiteField &field : each.fields) {
                // The first model in site.models order that has a field name decides that field's
                // label and type.
                if (seen.contains(field.name))
                    continue; // the same field in several models is offered once
                seen.append(field.name);
                choices.append({field.name, field.label + u" · "_s + field.name + u" · "_s + field.type
                                                + (chosen ? QString() : u" · "_s + each.name)});
            }
        }
    } else if (lookup == SiteLookup::Model) {
        choices.reserve(site.models.size());
        for (const SiteModel &model : site.models) {
            const QString id = QString::number(model.id);
            choices.append({id, model.name + u" · "_s + id + u" · "_s + model.nid});
        }
    }
    return choices;
}

QString DescribeSiteIds(const SiteStructure &site, SiteLookup lookup, const QString &value)
{
    // Field values are names, not ids, so they get no description.
    if (lookup == SiteLookup::None || lookup == SiteLookup::Field || value.trimmed().isEmpty())
        return {};
    QStringList said;
    for (const QString &part : value.split(u',')) {
        bool number = false;
        // One part that is not a number empties the whole answer; a trailing comma ("12,") leaves
        // an empty part and so does the same.
        const int id = part.trimmed().toInt(&number);
        if (!number)
            return {}; // not ids: a name typed to look for, or a mistake the tag's check says
        if (lookup == SiteLookup::Model) {
            const SiteModel *model = site.model(id);
            said << (model ? model->name : u"没有模型 %1"_s.arg(id));
            continue;
        }
        const SiteColumn *column = site.column(id);
        said << (column ? column->name + u"（"_s + modelName(site, column->model) + u"）"_s + marks(*column)
                        : u"没有栏目 %1"_s.arg(id));
    }
    // Example: "12, 7", with column 12 present and no column 7, gives the column's name and model
    // in brackets, a full-width comma, then "没有栏目 7".
    return said.join(u"，"_s);
}
