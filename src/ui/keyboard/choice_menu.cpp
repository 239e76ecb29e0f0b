/*
 * Fills menus with checkable entries that share one group, and checks those whose data equals the
 * current value.
 */
#include "keyboard/choice_menu.h"

#include <QActionGroup>
#include <QMenu>

namespace {

QActionGroup* choicesOf(QMenu* menu)
{
    // Found again by name, so repeated additions to one menu join the same group.
    auto* group = menu->findChild<QActionGroup*>(QStringLiteral("choices"), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(menu);
        group->setObjectName(QStringLiteral("choices"));
        // No entry is checked while the current value is none of them.
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return group;
}

} // namespace

QAction* choice_menu::add(QMenu* menu, const QString& text, const QVariant& value, const QIcon& icon)
{
    QAction* action = menu->addAction(icon, text);
    action->setData(value);
    action->setCheckable(true);
    choicesOf(menu)->addAction(action);
    return action;
}

void choice_menu::mark(QMenu* menu, const QVariant& current)
{
    for (QAction* action : menu->actions()) {
        // Two invalid variants compare equal, so without isValid() an entry without data would be
        // checked when no value is current.
        if (action->isCheckable())
            action->setChecked(current.isValid() && action->data() == current);
    }
}
