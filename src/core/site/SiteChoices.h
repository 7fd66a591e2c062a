#pragma once
// A site's columns and models as a box that takes an id offers them: each with the text the list
// shows ("公司动态 · 12 · 文章": the column's name, its id, its model) and the id it stands for;
// and what the site says of the ids typed into such a box.

#include "core/BuilderDescriptions.h"
#include "core/site/SiteStructure.h"

#include <QList>
#include <QString>

struct SiteChoice {
    QString id;    // what the box takes: "12"
    QString shown; // what the list shows: "公司动态 · 12 · 文章"
    bool operator==(const SiteChoice &) const = default;
};

// The columns in the tree's order, a child indented under its parent, each marked when hidden,
// a cover page or an outside link; or the models by id; or the custom fields of the model whose
// id is `modelId` ("作者 · author · text"), of every model when it names none.
QList<SiteChoice> SiteChoicesFor(const SiteStructure &site, SiteLookup lookup, const QString &modelId = QString());

// What the site says of a box's value: for each id of a comma list, the column's name and model
// ("公司动态（文章）") or the model's name, and "没有这个栏目" for an id the site lacks. Empty for
// an empty value, or one that is not ids.
QString DescribeSiteIds(const SiteStructure &site, SiteLookup lookup, const QString &value);
