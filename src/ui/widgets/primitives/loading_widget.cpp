#include "widgets/primitives/loading_widget.h"

#include "utils/navigator.h"

#include <QPainter>
#include <QTimer>

FullScreenLoader::FullScreenLoader(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("fullScreenLoader"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
    m_timer->start();
}

void FullScreenLoader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
    const QRectF ring(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36);
    QPen pen(palette().color(QPalette::Highlight), 4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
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
    // The overlay's own barrier is clear: the loader paints the dimming itself.
    navigator->showOverlay(m_spinner, { OverlayPlacement::Fill, false, Qt::transparent });
}

void LoadingOverlay::hide()
{
    if (!m_spinner)
        return;
    if (Navigator* navigator = Navigator::of(m_spinner))
        navigator->removeOverlay(m_spinner);
    m_spinner = nullptr;
}
