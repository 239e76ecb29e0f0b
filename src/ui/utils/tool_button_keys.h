#pragma once

#include <QObject>
#include <QPointer>

class QToolButton;

// Enter on a focused icon button presses it, as Space does: the page icons (menus, add, refresh,
// the navigation rail) are reached with Tab and must answer the key a cashier presses to confirm.
// Installed once on the application. It acts on the release of a press it saw on the same button,
// so the release of the key that moved the focus there does nothing; a button with a menu opens
// the menu. Only plain tool buttons and the main-menu items are served: another subclass keeps its
// own key handling. Installing it also makes Tab stop at every control that takes Tab, whatever the
// platform's habit.
class ToolButtonKeys : public QObject {
    Q_OBJECT
public:
    explicit ToolButtonKeys(QObject* parent = nullptr);

    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QToolButton> m_pressed;
};
