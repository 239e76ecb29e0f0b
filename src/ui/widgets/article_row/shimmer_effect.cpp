/*
 * Recolours a widget's rendered picture: the percent set from outside places a gradient, and
 * drawing fills the picture with it while its alpha stays.
 */
#include "widgets/article_row/shimmer_effect.h"

#include <QPainter>

ShimmerEffect::ShimmerEffect(QColor base, QColor highlight, QObject* parent)
    : QGraphicsEffect(parent)
    , m_base(base)
    , m_highlight(highlight)
{
}

void ShimmerEffect::setPercent(double percent)
{
    // Adding 1.0 keeps both sides away from zero, where qFuzzyCompare does not work.
    if (qFuzzyCompare(1.0 + percent, 1.0 + m_percent))
        return;
    m_percent = percent;
    update();
}

QLinearGradient ShimmerEffect::gradientFor(const QSizeF& size, double percent) const
{
    const double w = size.width();
    const double h = size.height();
    // At w = 100, percent 0 gives dx = -100 and a gradient from x = -200 to 100; percent 1 gives
    // dx = 100 and 0 to 300.
    const double dx = -w + 2 * w * percent;
    // Laid over the rectangle (dx - w, 0, 3w, h): from its top-left corner to the centre of its
    // right edge.
    QLinearGradient gradient(QPointF(dx - w, 0), QPointF(dx + 2 * w, h / 2));
    gradient.setColorAt(0.0, m_base);
    gradient.setColorAt(0.35, m_base);
    gradient.setColorAt(0.5, m_highlight);
    gradient.setColorAt(0.65, m_base);
    gradient.setColorAt(1.0, m_base);
    return gradient;
}

void ShimmerEffect::draw(QPainter* painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    const QSizeF logicalSize = QSizeF(source.size()) / source.devicePixelRatio();
    QPixmap tinted = source;
    {
        // The inner block ends this painter before the pixmap is drawn.
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRectF(QPointF(0, 0), logicalSize), gradientFor(logicalSize, m_percent));
    }
    painter->drawPixmap(offset, tinted);
}
