#pragma once

#include "models/catalogue/article.h"

#include <QStringList>
#include <QWidget>

#include <optional>

// The text block of an article row: name and unit; price with its tax labels; the barcode when
// there is one; the article number; and the category line when a category path is given.
class ArticleDescription : public QWidget {
    Q_OBJECT
public:
    explicit ArticleDescription(const Article& article, std::optional<QString> categoryPath = std::nullopt,
        QWidget* parent = nullptr);

    // The texts of the lines, in order (for a single article, without layout).
    static QStringList lineTexts(const Article& article, const std::optional<QString>& categoryPath);
    QStringList lines() const { return m_lines; }

private:
    QStringList m_lines;
};
