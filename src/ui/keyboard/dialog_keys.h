#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>


// Enter and Escape on a dialog card. Enter clicks the focused button of the card, or else runs
// `onEnter` (the default button), on the release of a key whose press the card saw, so that the
// release of the key that opened the dialog does not press it at once, and on the control that took
// the press; auto-repeats do nothing.
// Escape runs `onEscape` through the window's way out (escape_route); without one, Escape closes
// the dialog as any overlay. The card's parent receives the keys the card leaves alone.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    DialogKeys(QWidget* card, std::function<void()> onEnter, std::function<void()> onEscape = {});

    void setOnEscape(std::function<void()> onEscape);
    // A control of the card that keeps Enter to itself (a calendar's days take it as the end of
    // their editing and pass nothing on): its Enter is the card's too, except a press made while
    // `busy` says the control is in the middle of something of its own.
    void takeEnterOf(QWidget* control, std::function<bool()> busy = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_card;
    std::function<void()> m_onEnter;
    // Compared, never read: a control goes with its card.
    QHash<const QObject*, std::function<bool()>> m_controls;
    int m_pressedKey = 0;
    QPointer<QWidget> m_pressedOn;
};
