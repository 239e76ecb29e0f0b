#pragma once

#include <QPushButton>
#include <QTimer>

// A push button that tells a tap from a long press. Held for kLongPressMs (mouse, Space or Enter)
// it reports a long press at once, and its release then reports nothing; released earlier, inside
// the button, it reports a tap. Auto-repeated keys are part of the same hold.
class LongPressButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    explicit LongPressButton(QWidget* parent = nullptr);

Q_SIGNALS:
    void tapped();
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static bool isActivationKey(int key);
    void begin();
    void end(bool activate);

    QTimer m_timer;
    bool m_holding = false;
    bool m_longPressed = false;
};
