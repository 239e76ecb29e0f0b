/*
 * Paints one line of text, or a fading "|" in its place while there is none, above a coloured
 * underline. Changes of text and visibility go through updateBlinking(), which runs the animation
 * just while the line is both shown and empty. Each animation step repaints the cursor's rectangle
 * alone, while a new text or active state repaints the whole widget.
 */
#include "screens/sales/buffer_line.h"

#include "localization/theme_applier.h"
#include "utils/scale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

BufferLine::BufferLine(QWidget* parent)
    : QWidget(parent)
    , m_blink(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("bufferLine"));
    setCursor(Qt::IBeamCursor);
    // A fade of a second there and back, for as long as the buffer is empty.
    m_blink->setStartValue(0.0);
    m_blink->setKeyValueAt(0.5, 1.0);
    m_blink->setEndValue(0.0);
    // Easing is linear, so the opacity is 0.5 at 500 ms, 1 at 1000 ms and 0.5 again at 1500 ms.
    m_blink->setDuration(2000);
    m_blink->setLoopCount(-1);
    connect(m_blink, &QVariantAnimation::valueChanged, this, [this] { update(cursorRect()); });
}

void BufferLine::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Must follow the assignment, since it reads the new text to decide.
    updateBlinking(isVisible());
    update();
}

void BufferLine::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

double BufferLine::cursorOpacity() const
{
    return m_text.isEmpty() ? m_blink->currentValue().toDouble() : 1.0;
}

QSize BufferLine::sizeHint() const
{
    return Scale::size(300, 56);
}

QSize BufferLine::minimumSizeHint() const
{
    return Scale::size(60, 56);
}

bool BufferLine::isBlinking() const
{
    return m_blink->state() == QAbstractAnimation::Running;
}

QFont BufferLine::lineFont() const
{
    QFont font = this->font();
    font.setPixelSize(Scale::fontPx(34));
    return font;
}

QRect BufferLine::textArea() const
{
    const int underline = Scale::px(2);
    // The bottom inset covers the underline and a gap of the same size, so that text is centred
    // above the line, not over it.
    return rect().adjusted(Scale::px(4), 0, -Scale::px(4), -underline - Scale::px(2));
}

// Uses the same font, area and alignment as paintEvent(); if the two differed, parts of the cursor
// would be left unpainted during the fade.
QRect BufferLine::cursorRect() const
{
    // The glyph's box and a margin for the ink that anti-aliasing and side bearings put outside it.
    const QRect glyph = QFontMetrics(lineFont()).boundingRect(textArea(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("|"));
    const int margin = Scale::px(3);
    return glyph.adjusted(-margin, -margin, margin, margin) & rect();
}

void BufferLine::updateBlinking(bool shown)
{
    // A hidden or filled line keeps no timer running; a restarted blink begins again from opacity
    // 0.
    const bool blink = shown && m_text.isEmpty();
    if (blink && m_blink->state() != QAbstractAnimation::Running)
        m_blink->start();
    else if (!blink)
        m_blink->stop();
}

void BufferLine::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateBlinking(true);
}

void BufferLine::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateBlinking(false);
}

// The base handler is not called, so a press stays accepted here and does not travel on to the
// parent, whichever button it was.
void BufferLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT tapped();
}

void BufferLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = m_active ? theme_applier::activeTheme().colorScheme.primary
                                   : palette().color(QPalette::Disabled, QPalette::WindowText);
    const int underline = Scale::px(2);
    const QRect area = textArea();
    const QFont font = lineFont();
    painter.setFont(font);
    if (m_text.isEmpty()) {
        // A copy takes the fading alpha; the underline below still needs the accent at full
        // strength.
        QColor cursor = accent;
        cursor.setAlphaF(float(cursorOpacity()));
        painter.setPen(cursor);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("|"));
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
        // Only the painted text is shortened; m_text stays whole.
        const QString shown = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, area.width());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    painter.fillRect(QRect(0, height() - underline, width(), underline), accent);
}
