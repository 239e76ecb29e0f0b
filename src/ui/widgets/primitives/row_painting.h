#pragma once

// The parts that the painted list rows share.

class QColor;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// The background of a painted list row: a light highlight when selected, the alternate base
// colour under the mouse, nothing otherwise.
void paintRowBackground(QPainter* painter, const QStyleOptionViewItem& option);

// The foot of a painted list row: a thin divider along its bottom, and a frame while it has the
// keyboard focus.
void paintRowEdge(QPainter* painter, const QStyleOptionViewItem& option);

// The frame of the row that has the keyboard focus (the view's current row while it has the focus).
void paintRowFocus(QPainter* painter, const QStyleOptionViewItem& option);

// The same frame, 2 pixels wide in `color`, just inside `rect`: for a row that is a widget.
void paintFocusFrame(QPainter* painter, const QRect& rect, const QColor& color);
