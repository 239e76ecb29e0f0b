#include "widgets/primitives/loading_widget.h"

#include "keyboard/escape_route.h"
#include "services/translator.h"
#include "utils/navigator.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

FullScreenLoader::FullScreenLoader(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("fullScreenLoader"));
    setAttribute(Qt::WA_TranslucentBackground);
    // What waits behind it cannot be cancelled: Escape waits too. It never takes the keyboard,
    // which stays on the control that started the wait (see LoadingOverlay::show).
    escape_route::refuse(this);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(translate(QStringLiteral("pleaseWait")));
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + kStepDegrees) % 360;
        // Only the ring moves; the dimmed window around it stays as painted.
        update(ringRect());
    });
}

QRectF FullScreenLoader::ringPath() const
{
    const double radius = kRingDiameter / 2.0;
    return { width() / 2.0 - radius, height() / 2.0 - radius, double(kRingDiameter), double(kRingDiameter) };
}

QRect FullScreenLoader::ringRect() const
{
    // The pen reaches half its width beyond the path, and anti-aliasing a pixel further.
    return ringPath().adjusted(-kPenWidth, -kPenWidth, kPenWidth, kPenWidth).toAlignedRect();
}

bool FullScreenLoader::isTurning() const
{
    return m_timer->isActive();
}

void FullScreenLoader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void FullScreenLoader::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void FullScreenLoader::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(event->rect(), QColor(0, 0, 0, 128));
    QPen pen(palette().color(QPalette::Highlight), kPenWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(ringPath(), -m_angle * 16, 270 * 16);
}

LoadingOverlay::LoadingOverlay(QWidget* context)
    : m_context(context)
{
}

void LoadingOverlay::show()
{
    Navigator* navigator = m_context ? Navigator::of(m_context) : Navigator::root();
    if (!navigator || m_spinner)
        return;
    m_spinner = new FullScreenLoader;
    // The overlay's own barrier is clear: the loader paints the dimming itself. The keys wait
    // with what is awaited.
    navigator->showOverlay(m_spinner, { OverlayPlacement::Fill, false, Qt::transparent, false });
}

void LoadingOverlay::hide()
{
    if (!m_spinner)
        return;
    if (Navigator* navigator = Navigator::of(m_spinner))
        navigator->removeOverlay(m_spinner);
    m_spinner = nullptr;
}
