#pragma once

#include "utils/json.h"

#include <QStringList>

#include <optional>

// The rendered order, one Base64 entry per document in each format.
struct OrderResponse {
    std::optional<QStringList> imagesPngBase64;
    std::optional<QStringList> imagesPdfBase64;
    std::optional<QStringList> imagesEscPosBase64;
    std::optional<QStringList> imagesCpclBase64;

    static OrderResponse fromJson(const Json& json);
    Json toJson() const;

    friend bool operator==(const OrderResponse&, const OrderResponse&) = default;
};
