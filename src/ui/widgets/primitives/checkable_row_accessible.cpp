#include "widgets/primitives/checkable_row_accessible.h"

#include "widgets/primitives/accessible_class_registry.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

class CheckableRowAccessible : public QAccessibleWidget {
public:
    CheckableRowAccessible(QWidget* widget, const checkable_row_accessible::Hooks& hooks)
        : QAccessibleWidget(widget, hooks.role)
        , m_hooks(hooks)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && m_hooks.name)
            return m_hooks.name(widget());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State result = QAccessibleWidget::state();
        result.checkable = true;
        result.checked = m_hooks.checked && m_hooks.checked(widget());
        if (!isAvailable())
            result.disabled = true;
        return result;
    }

    // The title and the switch inside are this control's name and state, not controls of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        const QStringList own
            = isAvailable() ? QStringList { toggleAction(), pressAction() } : QStringList {};
        return own + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == toggleAction() || action == pressAction()) {
            if (isAvailable() && m_hooks.press)
                m_hooks.press(widget());
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    bool isAvailable() const
    {
        return widget()->isEnabled() && (!m_hooks.available || m_hooks.available(widget()));
    }

    checkable_row_accessible::Hooks m_hooks;
};

} // namespace

void checkable_row_accessible::expose(const char* className, Hooks hooks)
{
    AccessibleClassRegistry<CheckableRowAccessible, Hooks>::expose(className, std::move(hooks));
}

void checkable_row_accessible::notifyChecked(QWidget* widget)
{
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}
