#pragma once

#include "models/catalogue/shortcut.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QPainter;

// The face of an article tile: the article's picture (or its name on the tile colour), a band
// with the tile's quantity when it is neither 0 nor 1, and the price band at the bottom. The grid
// and the category list paint it through paint(); the widget shows one face on its own.
class CommonArticleCard : public QWidget {
    Q_OBJECT
public:
    explicit CommonArticleCard(Shortcut shortcut, QWidget* parent = nullptr);

    // `picture`: the article's decoded picture when it has one and it could be loaded.
    static void paint(QPainter& painter, const QRectF& rect, const Shortcut& shortcut,
        const std::optional<QImage>& picture);

    // The texts of the two bands: the quantity ("" when it is not shown) and the price.
    static QString quantityText(const Shortcut& shortcut);
    static QString priceText(const Shortcut& shortcut);

    void setPicture(std::optional<QImage> picture);
    QSize sizeHint() const override { return { 120, 120 }; }

Q_SIGNALS:
    void tapped(const Shortcut& shortcut);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Shortcut m_shortcut;
    std::optional<QImage> m_picture;
};
