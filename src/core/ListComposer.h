#pragma once
// The list page's list block, from its row count, page size and title length, each row with its
// date and its summary when asked for.

#include "core/TemplateTokens.h"

#include <QString>

// The inputs as typed; the defaults are the form's initial state.
struct ListRequest {
    QString rowCount = QStringLiteral("20");
    QString titleLength = QStringLiteral("15"); // in characters; the tag counts bytes of the charset
    QString pageSize = QStringLiteral("20");
    bool date = false;    // 日期: the publication date after the title, as 2009-03-17
    bool summary = false; // 摘要: the summary on a line of its own, cut to the summary length
    QString summaryLength = QStringLiteral("40"); // in characters; the cut counts bytes of the charset
    HeaderBytes charset = HeaderBytes::Gbk; // the site's

    bool operator==(const ListRequest &) const = default;
};

QString ComposeList(const ListRequest &request);
