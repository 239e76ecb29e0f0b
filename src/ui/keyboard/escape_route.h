#pragma once

#include <functional>

class QWidget;

// The one way out. Escape (and the system back key) is taken window-wide before any control or
// shortcut sees it, and closes the innermost thing that holds the keyboard: an open pop-up (a
// drop-down's list, a menu, a calendar), which closes alone and leaves the keyboard on its box,
// else a calendar's own editor (the date typed on its days, its year), which closes alone and
// leaves the keyboard on the calendar, else the overlay on top (dialog, sheet, pick list), else the
// pane page, else the pushed page. The mechanism that showed it closes it, so the keyboard goes
// back to the opener the same way for everything.
//
// A widget that gives Escape a meaning of its own says so here, never in its own key handler:
// a form that must cancel in its own way (finish an awaited dialog with "no"), a field that
// empties itself first, a screen that leads home. Pages that must not be left by Escape (the
// terms of use, the card PIN, a spinner that cannot be cancelled) refuse it here too.
namespace escape_route {

// Starts watching the keys, once per application.
void install();

// `handler` runs when Escape reaches `widget` (the focus inside it, or it the topmost layer) on its
// way out from the focused control. It returns true when it used the key; false passes the key on
// to the enclosing layer. The handler lives as long as `widget`; a second call replaces it.
void onEscape(QWidget* widget, std::function<bool()> handler);

// `layer` refuses Escape: the key does nothing while the keyboard is inside it.
void refuse(QWidget* layer);

// The innermost layer that holds `widget`: a pop-up, an overlay's content (dialog, sheet, pick
// list), a page of the wide layout's pane, a pushed page, else its window.
QWidget* layerHolding(QWidget* widget);

// Runs the way out from `focus` as if Escape were pressed there. True when something used it.
bool escapeFrom(QWidget* focus);

} // namespace escape_route
