/*
 * Draws an article tile: a picture or a coloured name area, an optional quantity band and a price
 * band along the bottom. paint() takes everything it draws as arguments, and the widget's
 * paintEvent() merely passes its own shortcut and picture. setPicture() may come later than the
 * first paint, which then shows the colour and name instead.
 */
#include "screens/sales/tiles/common_article_card.h"

#include "screens/sales/tiles/shortcut_tiles.h"
#include "screens/sales/tiles/tile_painting.h"
#include "utils/formats.h"
#include "utils/scale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kPriceBand = 25;
constexpr double kQuantityBand = 20;

// Square at the top and curved at the bottom, so the price band follows the tile's lower corners.
// The radius must not exceed the band's height or half its width, or the outline would cross
// itself.
QPainterPath roundedBottom(const QRectF& rect, double r)
{
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.topRight());
    path.lineTo(rect.right(), rect.bottom() - r);
    path.quadTo(rect.bottomRight(), QPointF(rect.right() - r, rect.bottom()));
    path.lineTo(rect.left() + r, rect.bottom());
    path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - r));
    path.closeSubpath();
    return path;
}

} // namespace

CommonArticleCard::CommonArticleCard(Shortcut shortcut, QWidget* parent)
    : QWidget(parent)
    , m_shortcut(std::move(shortcut))
{
    setObjectName(QStringLiteral("commonArticleCard"));
}

QString CommonArticleCard::quantityText(const Shortcut& shortcut)
{
    const double quantity = shortcut.quantity.value_or(0);
    // Only quantities that differ from a plain single piece get a band; a missing quantity counts
    // as 0 and gets none. paint() takes the empty string as "no band".
    if (quantity == 0 || quantity == 1)
        return {};
    QString unit = QStringLiteral("ком");
    if (shortcut.article && shortcut.article->uom && !shortcut.article->uom->isEmpty())
        unit = *shortcut.article->uom;
    return getDoubleInQuantityNoDecimalsFormat(quantity) + QLatin1Char(' ') + unit;
}

QString CommonArticleCard::priceText(const Shortcut& shortcut)
{
    return getDoubleInPriceFormat(
        shortcut.article ? std::optional<double>(shortcut.article->price) : std::nullopt);
}

void CommonArticleCard::paint(
    QPainter& painter, const QRectF& rect, const Shortcut& shortcut, const std::optional<QImage>& picture)
{
    const double r = tile_painting::radius();
    const QColor color = shortcut_tiles::paintColor(shortcut.color);
    // Goes by the article's data, not by `picture`. While the image is still absent, the bands are
    // already half transparent, over the coloured fill.
    const bool hasPicture = shortcut.article && shortcut.article->imageLastModified;
    const double bandOpacity = hasPicture ? 0.5 : 1.0;
    const double priceBand = Scale::exact(kPriceBand);
    const double quantityBand = Scale::exact(kQuantityBand);

    const QString quantity = quantityText(shortcut);
    // The name keeps clear of the bands below it.
    const double bands = priceBand + (quantity.isEmpty() ? 0 : quantityBand);
    // The painter belongs to the caller, so pen, font, clip and render hints are put back at the
    // end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tilePath;
    tilePath.addRoundedRect(rect, r, r);
    if (hasPicture && picture && !picture->isNull()) {
        painter.fillPath(tilePath, Qt::white);
        painter.setClipPath(tilePath);
        // Fills the tile without distortion. A 200 × 100 picture on a 100 × 100 tile keeps its
        // size, is centred and loses 50 on each side to the clip path.
        const QSizeF scaled = QSizeF(picture->size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(rect.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.drawImage(target, *picture);
        painter.setClipping(false);
    } else {
        painter.fillPath(tilePath, color);
        painter.setPen(Qt::white);
        const QRectF nameRect = rect.adjusted(Scale::exact(4), Scale::exact(4), -Scale::exact(4), -bands);
        tile_painting::drawWrapped(
            painter, nameRect, shortcut.name.value_or(QString()), tile_painting::nameFont(rect.width()), 3);
    }

    QFont bold;
    bold.setBold(true);
    bold.setPixelSize(Scale::fontPx(13));
    const QRectF priceRect(rect.left(), rect.bottom() - priceBand, rect.width(), priceBand);
    if (!quantity.isEmpty()) {
        const QRectF quantityRect(rect.left(), priceRect.top() - quantityBand, rect.width(), quantityBand);
        QColor band = color;
        // Multiplied rather than set, so a tile colour that is itself translucent keeps its share:
        // alpha 0.8 becomes 0.4 over a picture.
        band.setAlphaF(band.alphaF() * bandOpacity);
        painter.fillRect(quantityRect, band);
        painter.setPen(Qt::white);
        painter.setFont(bold);
        painter.drawText(quantityRect, Qt::AlignCenter,
            QFontMetrics(bold).elidedText(quantity, Qt::ElideRight, int(quantityRect.width())));
    }
    QColor white(Qt::white);
    white.setAlphaF(bandOpacity);
    painter.fillPath(roundedBottom(priceRect, r), white);
    painter.setPen(QColor(0x21, 0x21, 0x21));
    painter.setFont(bold);
    painter.drawText(priceRect, Qt::AlignCenter, priceText(shortcut));
    painter.restore();
}

void CommonArticleCard::setPicture(std::optional<QImage> picture)
{
    // An empty optional brings back the coloured fill with the name at the next repaint.
    m_picture = std::move(picture);
    update();
}

void CommonArticleCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_shortcut, m_picture);
}

void CommonArticleCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that slides off the card before the release is no tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped(m_shortcut);
}
