#include "widgets/navigation_badge.h"

#include "utils/icons.h"

#include <QFontMetricsF>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// The badge's share of the icon's side; its text keeps the proportion the badge's font size has to
// a 24-pixel icon, bounded so that "10+" still fits the circle.
constexpr double kBadgeShare = 0.7;
constexpr double kDotShare = 0.4;

class BadgedIconEngine final : public QIconEngine {
public:
    BadgedIconEngine(QString name, QColor color, std::optional<NavigationBadge> badge)
        : m_name(std::move(name))
        , m_color(std::move(color))
        , m_badge(std::move(badge))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const double side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        QFont font = Icons::font(std::max(1, static_cast<int>(side)));
        painter->setFont(font);
        painter->setPen(m_color);
        painter->drawText(rect, Qt::AlignCenter, Icons::glyph(m_name));
        if (m_badge)
            paintBadge(painter, rect, side);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new BadgedIconEngine(m_name, m_color, m_badge); }

private:
    void paintBadge(QPainter* painter, const QRect& rect, double side) const
    {
        const bool dot = m_badge->text.trimmed().isEmpty();
        QFont font = painter->font();
        font.setFamily(QString());
        font.setBold(true);
        font.setPixelSize(std::max(1, static_cast<int>(side * m_badge->fontSize / 24.0 * 0.75)));
        const QFontMetricsF metrics(font);
        double diameter = side * (dot ? kDotShare : kBadgeShare);
        if (!dot)
            diameter = std::max(diameter, metrics.horizontalAdvance(m_badge->text) + side * 0.12);
        const QRectF circle(
            rect.right() + 1 - diameter, rect.top(), diameter, side * (dot ? kDotShare : kBadgeShare));
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_badge->color);
        const double radius = circle.height() / 2;
        painter->drawRoundedRect(circle, radius, radius);
        if (dot)
            return;
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(circle, Qt::AlignCenter, m_badge->text);
    }

    QString m_name;
    QColor m_color;
    std::optional<NavigationBadge> m_badge;
};

} // namespace

QIcon badgedIcon(const QString& iconName, const QColor& color, const std::optional<NavigationBadge>& badge)
{
    return QIcon(new BadgedIconEngine(iconName, color, badge));
}
