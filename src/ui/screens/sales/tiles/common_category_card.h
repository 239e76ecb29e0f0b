#pragma once

#include "models/catalogue/shortcut.h"

#include <QWidget>

class QPainter;

// The face of a category tile: the name in white on the tile colour with the tree icon at the
// bottom left.
class CommonCategoryCard : public QWidget {
    Q_OBJECT
public:
    explicit CommonCategoryCard(Shortcut shortcut, QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& rect, const Shortcut& shortcut);

    QSize sizeHint() const override { return { 120, 120 }; }

Q_SIGNALS:
    void tapped(const Shortcut& shortcut);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Shortcut m_shortcut;
};
