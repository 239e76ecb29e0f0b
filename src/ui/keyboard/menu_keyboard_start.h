#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMenu;

// Where a menu starts when the keyboard opened it: on its checked entry (a menu that chooses one of
// several), else on its first entry, so that Return runs the entry the cashier sees highlighted and
// the arrows move from there. Opened by the mouse or a touch, a menu highlights nothing, as Qt
// does. "Opened by the keyboard" means the last press or release the application saw was a key
// (the Return on a menu button, the menu key on a grid cell), whoever then pops the menu up.
//
// A menu opened so keeps its entry while the pointer stays where it was when the menu opened: Qt
// counts a pointer as moved after a few motion events however small (a resting mouse's jitter) and
// then highlights what is under it, or nothing when it is off the menu; a Leave clears the highlight
// too. The entry Return should keep was lost so before the first key. Those events are held from
// the menu until the pointer really moves (past the drag distance, as Qt measures a move); from
// then on the menu follows the pointer as usual.
// Installed once on the application, with the other keyboard mechanisms (keyboard::install()).
class MenuKeyboardStart : public QObject {
    Q_OBJECT
public:
    explicit MenuKeyboardStart(QObject* parent = nullptr);

    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A menu the keyboard opened, and where the pointer stood then.
    struct KeyOpened {
        QPointer<QMenu> menu;
        QPoint pointer;
    };

    void start(QMenu* menu);
    // True when `event` is the pointer's, on a menu the keyboard opened, and the pointer has not
    // moved since: the menu must not see it.
    bool holdsBack(QMenu* menu, const QEvent* event);
    void forget(const QMenu* menu);

    bool m_keyboardLast = false;
    QList<KeyOpened> m_keyOpened;
};
