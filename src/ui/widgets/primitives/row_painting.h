#pragma once

// The parts that the painted list rows share.

class QColor;
class QPainter;
class QPalette;
class QStyleOptionViewItem;

// The light highlight of a chosen row.
QColor chosenRowFill(const QPalette& palette);

// The background of a painted list row: a light highlight when selected, the alternate base
// colour under the mouse, nothing otherwise.
void paintRowBackground(QPainter* painter, const QStyleOptionViewItem& option);

// The foot of a painted list row: a thin divider along its bottom, and a frame while it has the
// keyboard focus.
void paintRowEdge(QPainter* painter, const QStyleOptionViewItem& option);

// The focus ring of the row that has the keyboard focus (the view's current row while it has the
// focus), set off from the row's fill and divider.
void paintRowFocus(QPainter* painter, const QStyleOptionViewItem& option);
