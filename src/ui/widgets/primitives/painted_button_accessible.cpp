#include "widgets/primitives/painted_button_accessible.h"

#include "widgets/primitives/accessible_class_registry.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

using painted_button_accessible::Hooks;

class PaintedButtonAccessible : public QAccessibleWidget {
public:
    PaintedButtonAccessible(QWidget* widget, const Hooks& hooks)
        : QAccessibleWidget(widget, QAccessible::Button)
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
        if (!isAvailable())
            result.disabled = true;
        return result;
    }

    QStringList actionNames() const override
    {
        const QStringList own = isAvailable() ? QStringList { pressAction() } : QStringList {};
        return own + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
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

    Hooks m_hooks;
};

} // namespace

void painted_button_accessible::expose(const char* className, Hooks hooks)
{
    AccessibleClassRegistry<PaintedButtonAccessible, Hooks>::expose(className, std::move(hooks));
}

void painted_button_accessible::notifyAvailability(QWidget* widget)
{
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}
