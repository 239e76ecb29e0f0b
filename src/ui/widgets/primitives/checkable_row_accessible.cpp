/*
 * Presents the widgets of a registered class to a screen reader as childless checkable controls.
 * expose() hands the class name and its hooks to the registry. The interface asks the `checked`
 * hook anew at each state() call and keeps no copy, so a change has to be announced with
 * notifyChecked().
 */
#include "widgets/primitives/checkable_row_accessible.h"

#include "widgets/primitives/accessible_class_registry.h"
#include "widgets/primitives/hooked_widget_accessible.h"

#include <QWidget>

namespace {

class CheckableRowAccessible : public HookedWidgetAccessible<checkable_row_accessible::Hooks> {
public:
    CheckableRowAccessible(QWidget* widget, const checkable_row_accessible::Hooks& hooks)
        : HookedWidgetAccessible(widget, hooks.role, hooks, { toggleAction(), pressAction() })
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State result = HookedWidgetAccessible::state();
        result.checkable = true;
        // Without a `checked` hook the row reads as unchecked.
        result.checked = hooks().checked && hooks().checked(widget());
        return result;
    }

    // The title and the switch inside are this control's name and state, not controls of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

} // namespace

void checkable_row_accessible::expose(const char* className, Hooks hooks)
{
    AccessibleClassRegistry<CheckableRowAccessible, Hooks>::expose(className, std::move(hooks));
}

void checkable_row_accessible::notifyChecked(QWidget* widget)
{
    QAccessible::State changed;
    // In this event a set bit marks a state that changed, not its new value, so it is true for
    // turning off as well.
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}
