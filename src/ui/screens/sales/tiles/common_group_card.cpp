/*
 * Paints the group tile: a rounded coloured box, the wrapped name, an optional subtitle and the
 * icons along the bottom. The drawing sits in the static paint(), which needs only a Face and a
 * rectangle, so another tile can borrow it without creating this widget. The widget keeps one
 * Face, which setFace() replaces.
 */
#include "screens/sales/tiles/common_group_card.h"

#include "screens/sales/tiles/shortcut_tiles.h"
#include "screens/sales/tiles/tile_painting.h"
#include "utils/scale.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CommonGroupCard::CommonGroupCard(QWidget* parent)
    : CommonGroupCard(Face(), parent)
{
}

CommonGroupCard::CommonGroupCard(Face face, QWidget* parent)
    : QWidget(parent)
    , m_face(std::move(face))
{
    setObjectName(QStringLiteral("commonGroupCard"));
}

void CommonGroupCard::paint(QPainter& painter, const QRectF& rect, const Face& face)
{
    const double r = tile_painting::radius();
    // Paired with restore() at the end, so the caller's pen, font and render hints survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    painter.fillPath(path, shortcut_tiles::paintColor(face.color));

    const QRectF inner = rect.adjusted(Scale::exact(5), Scale::exact(5), -Scale::exact(5), -Scale::exact(5));
    // Keeps the text clear of the icons. At scale factor 1 a 120 by 120 tile has an inner height
    // of 110, which leaves 110 - 24 - 4 = 82 for text, or 70 with a trailing icon.
    const double iconRow = Scale::exact(face.trailingIcon.isEmpty() ? 24 : 36);
    const QRectF textArea(
        inner.left(), inner.top(), inner.width(), inner.height() - iconRow - Scale::exact(4));
    painter.setPen(Qt::white);
    const QFont font = tile_painting::nameFont(rect.width());
    if (face.subtitle.isEmpty()) {
        tile_painting::drawWrapped(painter, textArea, face.name, font, 3);
    } else {
        // Name and subtitle get half of the text area each, and the subtitle is one line cut with
        // an ellipsis.
        const QRectF top(textArea.left(), textArea.top(), textArea.width(), textArea.height() / 2);
        const QRectF bottom(textArea.left(), top.bottom(), textArea.width(), textArea.height() / 2);
        tile_painting::drawWrapped(painter, top, face.name, font, 3);
        QFont subtitleFont = QApplication::font();
        subtitleFont.setPixelSize(Scale::fontPx(16));
        subtitleFont.setWeight(QFont::Medium);
        painter.setFont(subtitleFont);
        painter.drawText(bottom, Qt::AlignCenter,
            QFontMetricsF(subtitleFont).elidedText(face.subtitle, Qt::ElideRight, bottom.width()));
    }
    const double small = Scale::exact(24);
    // Both icons are placed up from the bottom edge by their own height, so their lower edges line
    // up despite the different sizes. An empty icon name falls back to the folder.
    tile_painting::drawIcon(painter, QPointF(inner.left(), inner.bottom() - small),
        face.icon.isEmpty() ? QStringLiteral("folder") : face.icon, Qt::white, 24);
    if (!face.trailingIcon.isEmpty()) {
        const double large = Scale::exact(36);
        tile_painting::drawIcon(painter, QPointF(inner.right() - large, inner.bottom() - large),
            face.trailingIcon, Qt::white, 36);
    }
    painter.restore();
}

void CommonGroupCard::setFace(Face face)
{
    m_face = std::move(face);
    // update() only schedules a repaint, so several changes in a row can be drawn as one.
    update();
}

void CommonGroupCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_face);
}

void CommonGroupCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}
