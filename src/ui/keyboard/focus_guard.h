#pragma once

class QWidget;

// Never on nothing. One guard for every window that shows pages: once events settle after the
// keyboard moved, it rests on a shown, enabled control a screen reader can name. Where it would
// rest on nothing, on a nameless container (a tap on a filler, a page focused as a whole) or on a
// control that went, it goes back to the control that had it last, while that lies in the topmost
// layer, else to the first stop of the topmost layer (the top overlay, else the current page).
//
// A button disabled while it works (a save on its way) loses the keyboard to whatever Qt finds
// next, often a button that closes the form: while it works, Enter and Space there do nothing, and
// once it is enabled again (the save refused) it gets the keyboard back, unless the form moved it
// on meanwhile (to the offending field). Buttons disabled with it (the form's "delete") never take
// its place, and an alert of the refusal shown over the form gives it back as it closes.
namespace focus_guard {

// Starts guarding, once per application.
void install();

// True when `widget` is a rest the guard accepts: shown, enabled and not a nameless container.
bool isRest(const QWidget* widget);

} // namespace focus_guard
