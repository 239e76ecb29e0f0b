#pragma once

#include "localization/app_theme.h"

#include <QPalette>
#include <QString>

class QApplication;

// Turns a theme into what Qt draws with: a palette and one application-wide style sheet.
namespace theme_applier {

QPalette paletteFor(const AppTheme& theme);
QString styleSheetFor(const AppTheme& theme);
// The colour of the focus ring on the light grounds: the primary colour, or the first darker
// shade that stands 3:1 apart from the card and the window.
QColor focusRingColour(const AppTheme& theme);
// The same over an outline of the style's frames (a text field's, a pick list's): it stands 3:1
// apart from the outline too.
QColor outlinedFocusRingColour(const AppTheme& theme);
// The outline of the style's frames on the light grounds.
QColor outlineColour(const AppTheme& theme);

// Sets Fusion with the theme's indicators, the palette and the style sheet on `app`, and makes
// `theme` the active one.
void apply(QApplication& app, const AppTheme& theme);

// The theme last applied; the prebuilt "orange" theme before any.
const AppTheme& activeTheme();

} // namespace theme_applier
