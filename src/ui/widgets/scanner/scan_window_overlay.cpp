/*
 * Paints the dark layer with its opening and the corner marks, all derived from scanWindow(),
 * which is computed from the current size on each paint and so follows a resize.
 */
#include "widgets/scanner/scan_window_overlay.h"

#include "utils/scale.h"

#include <QPainter>
#include <QPainterPath>

ScanWindowOverlay::ScanWindowOverlay(QWidget* parent)
    : QWidget(parent)
{
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("scanWindowOverlay"));
}

QRectF ScanWindowOverlay::scanWindow() const
{
    // At scale 1 an overlay of 400 x 744 puts the window's top left at (75, 297). In an overlay
    // smaller than the window the offsets turn negative and the window runs past the edges.
    const QSizeF size(Scale::exact(kWindowWidth), Scale::exact(kWindowHeight));
    return { QPointF(width() / 2.0 - size.width() / 2, height() / 2.0 - size.height() / 2), size };
}

void ScanWindowOverlay::paintCornerMarks(QPainter& painter, const QRectF& window)
{
    const double margin = Scale::exact(10);
    const double corner = Scale::exact(60);
    const double thickness = Scale::exact(3);
    const QRectF area = window.adjusted(-margin, -margin, margin, margin);

    QPainterPath corners;
    corners.addRect(QRectF(area.topLeft(), QSizeF(corner, corner)));
    corners.addRect(QRectF(QPointF(area.right() - corner, area.top()), QSizeF(corner, corner)));
    corners.addRect(QRectF(QPointF(area.left(), area.bottom() - corner), QSizeF(corner, corner)));
    corners.addRect(QRectF(QPointF(area.right() - corner, area.bottom() - corner), QSizeF(corner, corner)));

    painter.save();
    // The clip turns one closed outline into four marks: a 250 x 150 window gives an area of 270 x
    // 170, leaving gaps of 150 across and 50 down between the corners.
    painter.setClipPath(corners);
    QPen pen(Qt::black, thickness);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = Scale::exact(3);
    painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), Scale::exact(1), Scale::exact(1));
    painter.restore();
}

void ScanWindowOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF window = scanWindow();
    QPainterPath dark;
    dark.addRect(rect());
    QPainterPath clear;
    clear.addRect(window);
    painter.fillPath(dark.subtracted(clear), QColor(0, 0, 0, int(0.45 * 255)));
    paintCornerMarks(painter, window);
}
