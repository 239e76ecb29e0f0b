#pragma once

#include <QList>

class QWidget;

// Tab (`next`) or Shift+Tab from the focused control inside `scope` (a window, or an overlay that
// keeps the keyboard to itself) to its neighbour in the focus chain. A stop is a control that is
// shown, enabled and takes the focus by Tab itself: a container that only forwards its focus to a
// child (a focus proxy) is no stop, so that both directions meet the same stops in reverse order.
// Qt's own walk counts such a container as a stop going forwards but not backwards, which skipped
// the controls between a page and its first field one way only. False when `scope` holds no stop.
bool focusNeighbourInChain(QWidget* scope, bool next);

// Puts `order` (controls inside `container`) into the focus chain one after the other, now and
// each time the container is shown: a widget made apart and then moved into a window has its part
// of the chain turned round to start at itself, which would put a later control first.
void keepTabOrder(QWidget* container, const QList<QWidget*>& order);

// The controls inside `container` that take the focus by Tab, in the order they were made. Left
// out: a container that forwards its focus to a child, and the pop-ups of pick lists, which are
// windows of their own (the chain never crosses a window, and Qt refuses to join them).
QList<QWidget*> tabStopsIn(const QWidget* container);

// Puts `stops` one after the other in the focus chain, right after `previous`, and returns the
// last one placed (`previous` when `stops` is empty). For controls made after the ones they stand
// above, which the chain would otherwise meet last.
QWidget* chainAfter(QWidget* previous, const QList<QWidget*>& stops);
