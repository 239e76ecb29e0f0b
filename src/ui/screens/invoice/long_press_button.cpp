/*
 * Tells a tap from a long press by running a single-shot timer from press to release. The mouse
 * and key handlers feed the same pair, begin and end, and do not pass the events they handle to
 * QPushButton, so they set the pressed look themselves. Losing the focus or being hidden ends a
 * hold without a signal.
 */
#include "screens/invoice/long_press_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

LongPressButton::LongPressButton(QWidget* parent)
    : QPushButton(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kLongPressMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_holding)
            return;
        // Set before the signal, so that a slot which hides the button or takes its focus ends the
        // hold without a tap.
        m_longPressed = true;
        Q_EMIT longPressed();
    });
}

bool LongPressButton::isActivationKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

void LongPressButton::begin()
{
    m_holding = true;
    m_longPressed = false;
    m_timer.start();
}

void LongPressButton::end(bool activate)
{
    m_timer.stop();
    // Worked out before the flags are cleared. A release after 300 ms is a tap; one after 700 ms
    // is not, as the long press was reported at 500.
    const bool tap = m_holding && !m_longPressed && activate;
    m_holding = false;
    m_longPressed = false;
    if (tap)
        Q_EMIT tapped();
}

void LongPressButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QPushButton::mousePressEvent(event);
        return;
    }
    setDown(true);
    begin();
    event->accept();
}

void LongPressButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_holding) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    setDown(false);
    // A release outside the button still ends the hold, but not as a tap.
    end(rect().contains(event->position().toPoint()));
    event->accept();
}

void LongPressButton::keyPressEvent(QKeyEvent* event)
{
    if (!isActivationKey(event->key()) || !isEnabled()) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Repeats, or a second activation key, must not restart the timer of a running hold.
    if (!event->isAutoRepeat() && !m_holding) {
        setDown(true);
        begin();
    }
    event->accept();
}

void LongPressButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!isActivationKey(event->key())) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    // A held key may send auto-repeat releases too; acting on them would end the hold early.
    if (!event->isAutoRepeat() && m_holding) {
        setDown(false);
        end(true);
    }
    event->accept();
}

void LongPressButton::focusOutEvent(QFocusEvent* event)
{
    // A hold that loses the focus is no tap.
    if (m_holding) {
        setDown(false);
        end(false);
    }
    QPushButton::focusOutEvent(event);
}

void LongPressButton::hideEvent(QHideEvent* event)
{
    // A hold on a button that goes away is neither tap nor long press.
    if (m_holding) {
        setDown(false);
        end(false);
    }
    QPushButton::hideEvent(event);
}
