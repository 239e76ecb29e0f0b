/*
 * Builds a focusable tool button with a scaled icon and one text for both tooltip and screen
 * reader.
 */
#include "widgets/primitives/icon_button.h"

#include "localization/theme_applier.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QToolButton>

QToolButton* iconButton(
    const QString& objectName, const QString& icon, const QString& tip, QWidget* parent, double size, const QColor& color)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    // A default QColor is invalid, which is how a caller leaves the colour to the active theme.
    button->setIcon(Icons::icon(icon, color.isValid() ? color : theme_applier::activeTheme().iconColor, size));
    button->setIconSize(Scale::size(size, size));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
