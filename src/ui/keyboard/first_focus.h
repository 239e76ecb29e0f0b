#pragma once

class QWidget;

// The first control inside `container` that Tab would reach (shown, enabled, taking focus by Tab);
// nullptr when it holds none.
QWidget* firstTabbableChild(QWidget* container);

// Gives the keyboard to that control once `page` is on screen (at once when it already is), and
// makes it the page's focus proxy, so that whoever focuses the page later reaches it too.
void focusFirstChildWhenShown(QWidget* page);

// The same for a chosen `control` of `page`: a form whose first typed field is not its first
// control (a picture or a pick list above it) names the field itself.
void focusWhenShown(QWidget* page, QWidget* control);
