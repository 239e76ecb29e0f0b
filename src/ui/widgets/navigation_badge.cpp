/*
 * Navigation icons are drawn from a font glyph with an optional count or dot over the upper right
 * corner. badgeGeometry() is the one place that decides where both parts go: the icon engine
 * paints by it, and publishBadge() stores the same rectangles on the button, so the record matches
 * the painting as long as it is given the same badge and icon size. Sizes are shares of the icon
 * square, so the parts grow and shrink together.
 */
#include "widgets/navigation_badge.h"

#include "utils/icons.h"

#include <QFontMetricsF>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// Badge sizes in shares of the glyph's side: a count is a pill as high as 0.6 glyph (16 pixels for a
// 24-pixel glyph, as the design system's large badge), a dot a third of it.
constexpr double kCountHeight = 0.6;
constexpr double kDotSide = 0.33;

// The badge's font size is meant for a glyph of 24 and follows the real one, then is cut to three
// quarters: 11 at 24 gives 8.25, so 8 pixels. The floor of 1 is there because Qt wants a pixel
// size above zero.
QFont badgeFont(const NavigationBadge& badge, double glyphSide)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(glyphSide * badge.fontSize / 24.0 * 0.75)));
    return font;
}

// Text of spaces alone counts as a dot too.
bool isDot(const NavigationBadge& badge)
{
    return badge.text.trimmed().isEmpty();
}

class BadgedIconEngine final : public QIconEngine {
public:
    BadgedIconEngine(QString name, QColor color, std::optional<NavigationBadge> badge)
        : m_name(std::move(name))
        , m_color(std::move(color))
        , m_badge(std::move(badge))
    {
    }

    // Mode and state are ignored, so a disabled or selected button gets the same picture; a
    // different colour needs a new icon.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const BadgeGeometry geometry = badgeGeometry(QRectF(rect), m_badge);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setFont(Icons::font(std::max(1, static_cast<int>(geometry.glyph.height()))));
        painter->setPen(m_color);
        painter->drawText(geometry.glyph, Qt::AlignCenter, Icons::glyph(m_name));
        if (m_badge && geometry.badge)
            paintBadge(painter, *geometry.badge, geometry.glyph.height());
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap's contents are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // QIcon asks for this when a shared icon must get an engine of its own; the caller owns the
    // copy.
    QIconEngine* clone() const override { return new BadgedIconEngine(m_name, m_color, m_badge); }

private:
    void paintBadge(QPainter* painter, const QRectF& circle, double glyphSide) const
    {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_badge->color);
        // Half the height rounds the ends fully: a pill when wide, a circle when width and height
        // are equal.
        const double radius = circle.height() / 2;
        painter->drawRoundedRect(circle, radius, radius);
        if (isDot(*m_badge))
            return;
        painter->setFont(badgeFont(*m_badge, glyphSide));
        painter->setPen(Qt::white);
        painter->drawText(circle, Qt::AlignCenter, m_badge->text);
    }

    QString m_name;
    QColor m_color;
    std::optional<NavigationBadge> m_badge;
};

} // namespace

BadgeGeometry badgeGeometry(const QRectF& iconRect, const std::optional<NavigationBadge>& badge)
{
    // In an oblong rectangle the icon takes the largest centred square.
    const double side = std::min(iconRect.width(), iconRect.height());
    const double g = side * kBadgedGlyphShare;
    // The glyph sits low and left in the square: the room above and to the right is the badge's.
    const double left = iconRect.left() + (iconRect.width() - side) / 2 + side * 0.1;
    // For a square of 34 at the origin the glyph is 23.8 wide and starts at 3.4, 6.8, which leaves
    // 6.8 free above and to the right.
    const double top = iconRect.top() + (iconRect.height() - side) / 2 + side * 0.2;
    BadgeGeometry geometry { QRectF(left, top, g, g), std::nullopt };
    if (!badge)
        return geometry;
    const QRectF square(iconRect.left() + (iconRect.width() - side) / 2,
        iconRect.top() + (iconRect.height() - side) / 2, side, side);
    QRectF circle;
    if (isDot(*badge)) {
        const double d = g * kDotSide;
        circle = QRectF(left + g * 0.62, top - g * 0.1, d, d);
    } else {
        const double height = g * kCountHeight;
        const QFontMetricsF metrics(badgeFont(*badge, g));
        // At least as wide as high, so a narrow digit sits in a circle; longer text widens the
        // pill, with 0.1 of the glyph spare at either side.
        const double width = std::max(height, metrics.horizontalAdvance(badge->text) + g * 0.2);
        // Its lower left corner over the glyph's upper right quarter, the rest outside the glyph.
        circle = QRectF(left + g * 0.55, top + g * 0.45 - height, width, height);
    }
    // Kept inside the square, where the icon may paint.
    if (circle.right() > square.right())
        circle.moveRight(square.right());
    if (circle.top() < square.top())
        circle.moveTop(square.top());
    geometry.badge = circle;
    return geometry;
}

QIcon badgedIcon(const QString& iconName, const QColor& color, const std::optional<NavigationBadge>& badge)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new BadgedIconEngine(iconName, color, badge));
}

void publishBadge(QWidget* button, const std::optional<NavigationBadge>& badge, const QSize& iconSize)
{
    if (!badge) {
        // An invalid QVariant removes the property, so no rectangle of an earlier badge is left
        // behind.
        button->setProperty("badgeRect", QVariant());
        button->setProperty("badgeIconRect", QVariant());
        return;
    }
    const BadgeGeometry geometry = badgeGeometry(QRectF(QPointF(0, 0), QSizeF(iconSize)), badge);
    button->setProperty("badgeRect", geometry.badge.value_or(QRectF()));
    button->setProperty("badgeIconRect", geometry.glyph);
}
