#pragma once

#include "utils/json.h"

#include <QColor>
#include <QString>

#include <optional>

// One row of the answer to importing a purchase e-invoice into stock.
struct ImportResult {
    std::optional<QString> status; // "error" in any letter case marks a failed row
    std::optional<QString> articleName;
    std::optional<QString> uom;
    std::optional<double> oldQuantity; // stock before; null when the article was not in stock
    std::optional<double> newQuantity; // stock after
    std::optional<double> invoiceQuantity; // quantity on the e-invoice
    std::optional<QString> error; // the failure text of a failed row

    // A null value is no row at all.
    static std::optional<ImportResult> fromJson(const Json& map);

    bool failed() const;
    // Red for a failed row, orange for an article new to stock, green for added stock.
    QColor color() const;
    // The row's message, through the translations ("newToStock", "addToStock").
    QString addOrUpdate() const;
};
