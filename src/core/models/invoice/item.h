#pragma once

#include "utils/json.h"

#include <QString>
#include <QStringList>

#include <optional>

// The values Item::copyWith replaces; an absent value keeps the line's own.
struct ItemChanges {
    std::optional<double> quantity {};
    std::optional<QString> taxCategory {};
    std::optional<QString> taxReason {};
};

// One line of an invoice.
struct Item {
    std::optional<QString> gtin;
    QString name;
    double quantity = 0;
    double unitPrice = 0;
    QStringList labels; // tax labels, in order
    double totalAmount = 0;
    std::optional<QString> plu;
    // Kept inside the application only: never written to JSON.
    std::optional<QString> taxCategory;
    std::optional<QString> taxReason;
    std::optional<QString> uom;
    bool priceLocked = false;
    // Written to JSON again.
    std::optional<QString> articleUuid;
    std::optional<QString> externalId;
    double discount = 0; // percent
    double discountAmount = 0;

    static Item fromJson(const Json& json);
    Json toJson() const;

    // A line from an article map of the shortcut tiles. Without `price` the map's "price" is used.
    static Item fromMap(const Json& article, std::optional<double> price, double quantity);
    static Item fromArticle(
        const struct Article& article, std::optional<double> price, std::optional<double> discount, double quantity);

    // A new line with the given values replaced; totalAmount is copied unchanged.
    Item copyWith(const ItemChanges& changes) const;

    // The unit price after the discount, rounded to two decimals.
    double unitPriceMinusDiscount() const;
    // (unit price - unit price after discount) x quantity, rounded to two decimals.
    double discountValue() const;
    // gtin, plu, name, labels and unit of measure joined: equal ids are the same article.
    QString uniqueId() const;

    friend bool operator==(const Item&, const Item&) = default;
};

// Lets the record go into a larger JSON body directly: body["x"] = item.
inline void to_json(Json& j, const Item& item) { j = item.toJson(); }
