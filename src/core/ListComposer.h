#pragma once
// The list page's list block, from its row count, page size and title length.

#include <QString>

// The inputs as typed; the defaults are the form's initial state.
struct ListRequest {
    QString rowCount = QStringLiteral("20");
    QString titleLength = QStringLiteral("15"); // in characters; the tag counts bytes, twice as many
    QString pageSize = QStringLiteral("20");

    bool operator==(const ListRequest &) const = default;
};

QString ComposeList(const ListRequest &request);
