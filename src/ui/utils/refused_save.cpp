/*
 * Moves the keyboard to the field to correct, resolving a wrapper to the widget that really takes
 * focus.
 */
#include "utils/refused_save.h"

#include "keyboard/first_focus.h"
#include "widgets/settings/settings_field.h"

#include <QWidget>

bool refused_save::pointAt(QWidget* field)
{
    if (!field || !field->isVisible() || !field->isEnabled())
        return false;
    QWidget* control = field;
    while (control->focusProxy())
        control = control->focusProxy();
    if (!(control->focusPolicy() & Qt::TabFocus))
        control = firstTabbableChild(control);
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool refused_save::pointAtFirstInvalid(const QList<SettingsField*>& fields)
{
    // The first field with an error settles the result: if it cannot take the keyboard, later ones
    // are not tried.
    for (SettingsField* field : fields) {
        if (field && !field->errorText().isEmpty())
            return pointAt(field);
    }
    return false;
}
