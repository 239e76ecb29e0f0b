#pragma once

#include "utils/json.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// A sellable article of the catalogue; `uuid` identifies it in the middleware.
struct Article {
    QString uuid;
    qint64 status = 1; // records created here carry 1
    std::optional<qint64> articleId; // the article's number, which typed entry looks up
    QString name;
    double price = 0;
    bool priceLocked = false;
    QStringList taxGroups; // tax labels, in order
    std::optional<QString> gtin; // barcode
    std::optional<QString> uom; // unit of measure
    std::optional<QString> taxCategory; // e-invoice VAT category
    std::optional<QString> taxReason; // e-invoice VAT exemption reason key
    std::optional<double> qty; // stock quantity
    std::optional<QString> categoryUuid;
    std::optional<QString> externalId; // key in an outside system
    std::optional<QString> color; // as read; see catalogue_color.h
    std::optional<QString> imageLastModified; // part of the picture cache key; never written

    static Article fromJson(const Json& map);
    Json toJson() const;

    // The colour to paint the article with.
    QColor colorValue() const;
    // The theme's default colour, or nullopt.
    static std::optional<QColor> defaultColor();

    // The same article with a new price and stock quantity.
    Article copyWith(double newPrice, double newQty) const;

    // Field by field, the picture's time stamp included.
    bool operator==(const Article&) const = default;
};
