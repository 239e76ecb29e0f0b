#pragma once

#include <QToolButton>

// An item of the main menu (the bottom bar, the navigation rail). An item that the cashier has no
// right to open is drawn grey by its owner and a tap on it does nothing; it stays enabled, so that
// the keyboard still passes it in order, and a screen reader announces it as unavailable.
class MenuItemButton : public QToolButton {
    Q_OBJECT
public:
    explicit MenuItemButton(QWidget* parent = nullptr);

    bool isAvailable() const { return m_available; }
    void setAvailable(bool available);

private:
    bool m_available = true;
};
