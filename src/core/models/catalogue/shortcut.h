#pragma once

#include "models/catalogue/article.h"
#include "utils/json.h"

#include <QString>

#include <optional>

// A tile of the home screen's quick-key grid: an article, a category, or a group of tiles.
struct Shortcut {
    std::optional<qint64> id; // assigned by the middleware
    std::optional<QString> articleUuid; // the article's uuid, or the category's for a category tile
    std::optional<qint64> parentId; // the group tile holding this one; null on the top level
    std::optional<qint64> position; // place in the grid
    std::optional<QString> name; // caption
    std::optional<QString> color; // written as stored
    std::optional<QString> imageUrl;
    std::optional<double> quantity; // preset quantity
    std::optional<Article> article; // read, never written

    static Shortcut fromJson(const Json& map);
    Json toJson() const;
};
