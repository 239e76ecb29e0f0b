#pragma once

#include <QPointer>
#include <QWidget>

// The keyboard's way back when something closes (a dialog, a sheet, a pick list, a pane page):
// to the control that opened it while that is still shown and enabled, otherwise to the first
// stop of what lies beneath. Never to nothing, nor to a container that a screen reader cannot name.
//
// The keyboard moves only by the cashier's keys and by what they asked for: once the cashier has
// moved the keyboard on (Tab, Shift+Tab, a pointer) from where a layer gave it back, a late
// give-back to that control (the opener focused again once what closed has gone) is undone, and
// the keys typed after it land where the cashier put them.
namespace focus_return {

// Starts watching the focus, once per application (see opener()).
void install();

// The control that holds the keyboard now: the opener of whatever is about to open. A control
// that lost the keyboard only because it was disabled while it worked (a button busy with its
// request) still counts as the opener while the keyboard rests where Qt moved it.
QWidget* opener();

// True when the last press came from a pointer on `control` (or inside it), with no key pressed
// since: a tap leaves the keyboard on what was tapped, while a key moves it on into what it opened.
bool tappedLast(const QWidget* control);

// True when `control` can take the keyboard back: alive, shown, enabled and a Tab stop.
bool canTake(const QWidget* control);

// Gives the keyboard to `opener` when it can take it and lies inside `beneath` (any place when
// `beneath` is null); otherwise to the first Tab stop of the nearest shown part of `beneath` that
// holds the opener, else to `beneath`'s focus proxy or first Tab stop. Returns false when none
// could take it.
bool restore(QWidget* opener, QWidget* beneath);

// Gives the keyboard to `container`'s first control: its focus proxy, else its first Tab stop.
// False, and nothing changes, when it holds none.
bool focusFirstStop(QWidget* container, Qt::FocusReason reason = Qt::OtherFocusReason);

// Queued: gives the keyboard to `control` once the dialog that holds it has shown, unless
// something opened from it meanwhile (a pick list, a question) lies above it by then: keys typed
// straight after opening must not be pulled back from what they opened.
void focusWhenShown(QWidget* control);

} // namespace focus_return
