#pragma once

#include <QString>

class QScrollArea;
class QWidget;

// A vertical scroll area that keeps `content` centred and no wider than `maxWidth` pixels, with no
// horizontal scrolling: the one-column form of the menu screens.
QScrollArea* centredScrollColumn(QWidget* content, int maxWidth, const QString& objectName, QWidget* parent);
