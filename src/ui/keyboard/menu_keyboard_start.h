#pragma once

#include <QObject>

// Where a menu starts when the keyboard opened it: on its checked entry (a menu that chooses one of
// several), else on its first entry, so that Return runs the entry the cashier sees highlighted and
// the arrows move from there. Opened by the mouse or a touch, a menu highlights nothing, as Qt
// does. "Opened by the keyboard" means the last press or release the application saw was a key
// (the Return on a menu button, the menu key on a grid cell), whoever then pops the menu up.
// Installed once on the application, with the other keyboard mechanisms (keyboard::install()).
class MenuKeyboardStart : public QObject {
    Q_OBJECT
public:
    explicit MenuKeyboardStart(QObject* parent = nullptr);

    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_keyboardLast = false;
};
