#pragma once

#include "utils/json.h"

#include <QString>

// One article's line of the period summary.
struct TotalByArticle {
    double amount = 0;
    QString articleName;
    Json gtin; // kept exactly as read, null included
    double quantity = 0;
    QString taxLabel;

    static TotalByArticle fromJson(const Json& map);
    Json toJson() const;
};
