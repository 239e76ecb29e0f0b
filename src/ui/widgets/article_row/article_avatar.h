#pragma once

#include "services/article_image_provider.h"

#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

// Loads an article's picture; none when there is no picture or it could not be read.
using AvatarImageLoader = std::function<QCoro::Task<std::optional<QImage>>()>;

// The square picture of a list row: the article's picture on a white ground, scaled to cover
// the box, or else a tile in `color` (the theme's primary colour when none) with the initials of
// `name` in white at 70 % opacity. While the picture loads, and when it fails, the tile shows.
class ArticleAvatar : public QWidget {
    Q_OBJECT
public:
    explicit ArticleAvatar(const QString& name, std::optional<QColor> color = std::nullopt,
        bool rounded = false, AvatarImageLoader image = {}, QWidget* parent = nullptr);

    // The picture of `image` (an article with an image time stamp).
    ArticleAvatar(const QString& name, std::optional<QColor> color, bool rounded,
        std::optional<ArticleImageProvider> image, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QColor tileColor() const;
    bool rounded() const { return m_rounded; }
    bool showsImage() const { return !m_image.isNull(); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> loadImage(AvatarImageLoader loader);

    QString m_label;
    std::optional<QColor> m_color;
    bool m_rounded;
    QImage m_image;
};
