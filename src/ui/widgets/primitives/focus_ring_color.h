#pragma once

#include <QColor>
#include <QString>

// The colour of a focus ring drawn on `ground`: the theme's primary colour, as the rings elsewhere,
// where it stands out from the ground by 3:1; else the theme's secondary colour; else the icon
// colour as it shows on that ground. The first that reaches 3:1 wins, the best one when none does.
QColor focusRingColor(const QColor& ground);

// A style sheet for a screen painted in a colour of its own (`ground`): the focus rings of its
// tool buttons take the colour above instead of the usual primary.
QString toolButtonFocusRingSheet(const QColor& ground);
