#pragma once
// The list page's list block, from its row count, page size and title length.

#include "core/TemplateTokens.h"

#include <QString>

// The inputs as typed; the defaults are the form's initial state.
struct ListRequest {
    QString rowCount = QStringLiteral("20");
    QString titleLength = QStringLiteral("15"); // in characters; the tag counts bytes of the charset
    QString pageSize = QStringLiteral("20");
    HeaderBytes charset = HeaderBytes::Gbk; // the site's

    bool operator==(const ListRequest &) const = default;
};

QString ComposeList(const ListRequest &request);
