#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QLinearGradient>

// Paints its widget through a linear gradient: every pixel keeps its coverage and takes the
// gradient's colour at that point. The gradient spans three widths and slides with `percent`
// (0 to 1), so its middle band runs from beyond the left edge to beyond the right edge.
class ShimmerEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    ShimmerEffect(QColor base, QColor highlight, QObject* parent = nullptr);

    double percent() const { return m_percent; }
    // Repaints only when the value really changes.
    void setPercent(double percent);

    // The gradient laid over a child of `size` at `percent`.
    QLinearGradient gradientFor(const QSizeF& size, double percent) const;

protected:
    void draw(QPainter* painter) override;

private:
    QColor m_base;
    QColor m_highlight;
    double m_percent = 0;
};
