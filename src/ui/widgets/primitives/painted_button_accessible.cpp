/*
 * Presents self-painted widgets of a registered class as buttons with a press action; name, state
 * and action handling come from HookedWidgetAccessible.
 */
#include "widgets/primitives/painted_button_accessible.h"

#include "widgets/primitives/accessible_class_registry.h"
#include "widgets/primitives/hooked_widget_accessible.h"

#include <QWidget>

namespace {

using painted_button_accessible::Hooks;

class PaintedButtonAccessible : public HookedWidgetAccessible<Hooks> {
public:
    PaintedButtonAccessible(QWidget* widget, const Hooks& hooks)
        : HookedWidgetAccessible(widget, QAccessible::Button, hooks, { pressAction() })
    {
    }
};

} // namespace

void painted_button_accessible::expose(const char* className, Hooks hooks)
{
    AccessibleClassRegistry<PaintedButtonAccessible, Hooks>::expose(className, std::move(hooks));
}

void painted_button_accessible::notifyAvailability(QWidget* widget)
{
    QAccessible::State changed;
    // The bit says that `disabled` changed, not which way; state() works out the current value
    // from the widget and its `available` hook.
    changed.disabled = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}
