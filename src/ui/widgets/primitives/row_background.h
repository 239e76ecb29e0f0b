#pragma once

class QPainter;
class QStyleOptionViewItem;

// The background of a painted list row: a light highlight when selected, the alternate base
// colour under the mouse, nothing otherwise.
void paintRowBackground(QPainter* painter, const QStyleOptionViewItem& option);
