#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Drawing helpers the three tile faces share.
namespace tile_painting {

// Corner radius of every tile (scaled).
double radius();
// The name font of a tile `width` pixels wide: width / 10 + 6.
QFont nameFont(double width);
// `text` wrapped into `rect`, centred, at most `maxLines` lines; the last line shown is cut with
// an ellipsis when the text goes on.
void drawWrapped(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, int maxLines);
// A Material icon of `logicalSize` with its top-left corner at `topLeft`.
void drawIcon(
    QPainter& painter, const QPointF& topLeft, const QString& name, const QColor& color, double logicalSize);

} // namespace tile_painting
