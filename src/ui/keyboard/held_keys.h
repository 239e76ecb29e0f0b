#pragma once

class QKeyEvent;
class QWidget;

// What a key held down may do again. A held key acts once: its repeats reach nothing, except those
// a user holds a key for (typing a run of one character, erasing, moving the cursor or the
// selection; new lines in a text of several lines), and those only on the control that took the
// first press while it keeps the keyboard. Tab and Shift+Tab repeat wherever the keyboard goes:
// they move it.
namespace held_keys {

// Whether a repeat of `key` may act on `receiver`; `firstPressedHere` says that the receiver took
// the key's first press and still has the keyboard.
bool mayRepeat(const QKeyEvent* key, const QWidget* receiver, bool firstPressedHere);

// Shift, Control, Alt and the like: their presses and releases carry no action of their own.
bool isModifier(const QKeyEvent* key);

} // namespace held_keys
