/*
 * Draws a square tile that acts as a button: a loading ring, the picture or a placeholder, with a
 * focus ring and a camera badge on top. A click, a key or an accessibility action leads to the one
 * callback given at construction. While the tile is both loading and visible, a timer advances the
 * angle and repaints only the ring's area.
 */
#include "widgets/articles/article_image_tile.h"

#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/primitives/painted_button_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Sizes before scaling; each use passes them through Scale::exact().
constexpr double kRadius = 12;
constexpr double kBadge = 32;
constexpr double kLoadingRing = 36;
constexpr double kLoadingRingPen = 4;
} // namespace

ArticleImageTile::ArticleImageTile(std::function<void()> onActivate, QWidget* parent)
    : QWidget(parent)
    , m_onActivate(std::move(onActivate))
{
    setObjectName(QStringLiteral("articleImageTile"));
    // Lets the tile take the focus by Tab as well as by click; without it keyPressEvent() would
    // not be reached from the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    // Announced as the button it acts as, not as a pane; registered before anything asks for the
    // tile's interface (setting the name does), which is then kept.
    painted_button_accessible::expose("ArticleImageTile",
        { [](QWidget* tile) { static_cast<ArticleImageTile*>(tile)->activate(); }, {} });
    setAccessibleName(translate(QStringLiteral("articleImage")));
}

void ArticleImageTile::activate()
{
    if (m_onActivate)
        m_onActivate();
}

QSize ArticleImageTile::sizeHint() const
{
    return Scale::size(kSide, kSide);
}

void ArticleImageTile::setLoading(bool loading)
{
    m_loading = loading;
    // The timer depends on loading and on visibility, so a change of either has to go through
    // updateTurning().
    updateTurning(isVisible());
    update();
}

void ArticleImageTile::updateTurning(bool shown)
{
    // m_spinTimer is 0 while no timer runs. Testing it keeps repeated calls from starting a second
    // timer whose id would overwrite the first, which could then no longer be stopped.
    const bool turn = m_loading && shown;
    if (turn && !m_spinTimer)
        m_spinTimer = startTimer(50);
    else if (!turn && m_spinTimer) {
        killTimer(m_spinTimer);
        m_spinTimer = 0;
    }
}

void ArticleImageTile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTurning(true);
}

void ArticleImageTile::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTurning(false);
}

QRectF ArticleImageTile::ringPath() const
{
    const double side = Scale::exact(kSide);
    const double ring = Scale::exact(kLoadingRing);
    return { side / 2 - ring / 2, side / 2 - ring / 2, ring, ring };
}

QRect ArticleImageTile::ringRect() const
{
    const double pen = Scale::exact(kLoadingRingPen);
    // The pen is centred on the path, so a width of 4 reaches 2 beyond it. Growing by the full
    // width leaves another 2 for smoothed edges, and toAlignedRect() rounds outwards. A smaller
    // area would leave traces of the previous arc.
    return ringPath().adjusted(-pen, -pen, pen, pen).toAlignedRect();
}

void ArticleImageTile::timerEvent(QTimerEvent*)
{
    // Twelve steps of 30 degrees at 50 ms each make a turn in about 600 ms; 330 is followed by 0.
    m_angle = (m_angle + 30) % 360;
    update(ringRect());
}

void ArticleImageTile::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = theme_applier::activeTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double side = Scale::exact(kSide);
    const QRectF box(0, 0, side, side);
    QPainterPath rounded;
    rounded.addRoundedRect(box, Scale::exact(kRadius), Scale::exact(kRadius));
    painter.fillPath(rounded, theme.colorScheme.surfaceVariant);
    // The clip to the rounded corners holds only until restore(), so the focus ring and the badge
    // are drawn without it.
    painter.save();
    painter.setClipPath(rounded);
    if (m_loading) {
        QPen pen(theme.colorScheme.primary, Scale::exact(kLoadingRingPen));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise. The negated start makes the
        // ring turn clockwise, and the 270 degrees leave a quarter open so that the turning can be
        // seen.
        painter.drawArc(ringPath(), -m_angle * 16, 270 * 16);
    } else if (!m_image.isNull()) {
        // Shows through where a picture has transparent parts, matching the white that
        // processImage() puts under them.
        painter.fillRect(box, Qt::white);
        // Fills the whole square and lets the longer side run over: in a square of 100, a picture
        // of 300 by 200 becomes 150 by 100 and starts at x = -25, so the clip cuts 25 from the
        // left and from the right.
        const QSizeF cover = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(QPointF((side - cover.width()) / 2, (side - cover.height()) / 2), cover), m_image);
    } else {
        const QColor grey = theme.secondaryTextColor;
        const QPixmap icon = Icons::pixmap(QStringLiteral("image"), grey, 40);
        const double iconSide = Scale::exact(40);
        painter.drawPixmap(QRectF(box.center().x() - iconSide / 2, box.top() + side * 0.15, iconSide, iconSide), icon,
            QRectF(icon.rect()));
        QFont small = font();
        small.setPixelSize(Scale::fontPx(12));
        painter.setFont(small);
        painter.setPen(grey);
        painter.drawText(QRectF(Scale::exact(4), side * 0.15 + iconSide + Scale::exact(4), side - Scale::exact(8),
                             side * 0.2),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, translate(QStringLiteral("articleNoImage")));
    }
    painter.restore();
    if (hasFocus()) {
        // Inside the tile's edge, so that the whole width of the ring shows.
        const double inset = Scale::exact(1);
        QPainterPath ring;
        // The radius shrinks by the same inset as the box, which keeps the ring's corners parallel
        // to the tile's.
        ring.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), Scale::exact(kRadius) - inset,
                            Scale::exact(kRadius) - inset);
        // It lies on the tile's own grey: a shade that stands out from that and from the card.
        const MaterialSwatch& shades = theme.primarySwatch;
        const QColor colour = focus_ring::pick(
            { theme.colorScheme.primary, shades.shade(700), shades.shade(800), shades.shade(900) },
            { theme.colorScheme.surfaceVariant, theme.cardColor });
        painter.setPen(QPen(colour, Scale::exact(2)));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ring);
    }
    // The camera badge.
    const double badge = Scale::exact(kBadge);
    // Sits in the lower right corner, 4 scaled pixels from both edges, and is drawn last so that
    // it covers the picture and the focus ring.
    const QRectF badgeBox(side - badge - Scale::exact(4), side - badge - Scale::exact(4), badge, badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colorScheme.primary);
    painter.drawEllipse(badgeBox);
    const QPixmap camera = Icons::pixmap(QStringLiteral("photo_camera"), theme.colorScheme.onPrimary, 18);
    const double cameraSide = Scale::exact(18);
    painter.drawPixmap(QRectF(badgeBox.center().x() - cameraSide / 2, badgeBox.center().y() - cameraSide / 2,
                           cameraSide, cameraSide),
        camera, QRectF(camera.rect()));
}

void ArticleImageTile::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release and only inside the tile, so a press can be called off by dragging away
    // before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onActivate) {
        m_onActivate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ArticleImageTile::keyPressEvent(QKeyEvent* event)
{
    // Both Enter keys and the space bar act like a click. Other keys, or a tile without a
    // callback, go to QWidget, which ignores the event so that the parent can handle it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && m_onActivate) {
        m_onActivate();
        return;
    }
    QWidget::keyPressEvent(event);
}
