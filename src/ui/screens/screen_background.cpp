/*
 * Fills the widget's whole rectangle with a vertical gradient from the active theme, read on each
 * call; it paints on the widget itself, so call it from paintEvent.
 */
#include "screens/screen_background.h"

#include "localization/theme_applier.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

void paintScreenBackground(QWidget* screen)
{
    QPainter painter(screen);
    const AppTheme& theme = theme_applier::activeTheme();
    QLinearGradient gradient(0, 0, 0, screen->height());
    gradient.setColorAt(0, theme.colorScheme.primary);
    gradient.setColorAt(1, theme.primarySwatch.shade(800));
    painter.fillRect(screen->rect(), gradient);
}
