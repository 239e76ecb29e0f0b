#pragma once

#include <QtGlobal>

class QKeyEvent;

// A key belongs to the window it was typed in. Keys the X server sends where Qt would drop them
// are kept in order, and where a key was typed is remembered:
// - A menu closed by Escape gives up its X window at once (it gets a new one when it opens again),
//   and Qt drops the keys that arrive for a window it no longer knows: they go to the window that
//   has the keyboard, or had it before the pop-up opened.
// - A key typed in a window that a modal dialog blocks goes to the dialog's window, in line behind
//   the keys the dialog still has to take (a screen reader's bridge may hold its Escape back), and
//   is marked as typed in the blocked window: the key judge hands it on to that window's control
//   once the dialog has closed, and lets it act nowhere while the dialog is open. The server's keyboard given to a blocked window (a window
//   manager's choice) stays there while the dialog may still be closing; the window is told it has
//   it once the dialog has closed, and the dialog takes it back when it stays open.
namespace stray_keys {

// Starts on X only, once per application.
void install();

// Whether `key` was typed in a window that a modal dialog blocked: it carries a mark of its own in
// its native modifiers, which the X server never sets and a screen reader's bridge copies along.
bool isTypedInBlockedWindow(const QKeyEvent* key);

// `nativeModifiers` without that mark: the key handed on to the window it was typed in.
quint32 withoutBlockedMark(quint32 nativeModifiers);

} // namespace stray_keys
