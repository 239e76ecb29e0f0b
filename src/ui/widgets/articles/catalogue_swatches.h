#pragma once

#include <QColor>
#include <QList>

// The colours the article and category forms offer: the theme's primary, dark primary, tertiary
// (or secondary) and on-primary colours, then the standard blue, green, yellow, red and purple.
QList<QColor> catalogueSwatchColors();
