#pragma once

#include "models/api_request/articles_for_order.h"
#include "utils/json.h"

#include <QList>
#include <QString>

#include <optional>

// A kitchen and bar order for the middleware to print or render.
struct OrderRequest {
    std::optional<bool> print; // the middleware prints the order itself
    std::optional<QString> receiptImageFormat; // "Pdf", "EscPos" or "Cpcl"; absent for no images
    std::optional<QString> cashier;
    std::optional<QString> position; // the hospitality table
    std::optional<QList<ArticlesForOrder>> articlesForKitchen;
    std::optional<QList<ArticlesForOrder>> articlesForBar;

    // The two line lists are written only when present (an empty list as []).
    Json toJson() const;
};
