#pragma once

#include <QAccessibleWidget>
#include <QStringList>
#include <QWidget>

#include <utility>

// The part that the accessible interfaces of our painted controls share: a name from the `name`
// hook while no accessible name is set, unavailable (disabled to a screen reader) while the widget
// is disabled or the `available` hook says no, and their own actions running the `press` hook.
// `Hooks` has the members `name`, `press` and `available`.
template <class Hooks>
class HookedWidgetAccessible : public QAccessibleWidget {
public:
    HookedWidgetAccessible(QWidget* widget, QAccessible::Role role, const Hooks& hooks, QStringList actions)
        : QAccessibleWidget(widget, role)
        , m_hooks(hooks)
        , m_actions(std::move(actions))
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
        return (isAvailable() ? m_actions : QStringList {}) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!m_actions.contains(action)) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (isAvailable() && m_hooks.press)
            m_hooks.press(widget());
    }

protected:
    const Hooks& hooks() const { return m_hooks; }

    bool isAvailable() const
    {
        return widget()->isEnabled() && (!m_hooks.available || m_hooks.available(widget()));
    }

private:
    Hooks m_hooks;
    QStringList m_actions;
};
