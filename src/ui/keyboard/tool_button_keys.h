#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;

// Enter on a focused icon button presses it, as Space does: the page icons (menus, add, refresh,
// the navigation rail) are reached with Tab and must answer the key a cashier presses to confirm.
// Plain push buttons that are not default ones are served the same way (the others click on Enter
// themselves). Installed once on the application. It acts on the release of a press it saw on the
// same button, so the release of the key that moved the focus there does nothing; a button with a
// menu opens the menu. Tool button subclasses are served too (the main-menu items, the help
// button): none of them handles Enter itself, and unserved the key would reach the screen behind,
// as its own Enter. Installing it also makes Tab stop at every control that takes Tab, whatever the
// platform's habit, and a menu opened by the keyboard start on an entry (MenuKeyboardStart).
class ToolButtonKeys : public QObject {
    Q_OBJECT
public:
    explicit ToolButtonKeys(QObject* parent = nullptr);

    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAbstractButton> m_pressed;
};
