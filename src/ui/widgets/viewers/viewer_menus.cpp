/*
 * Makes the two icon buttons that open a viewer's menus. Both go through menuButton, which creates
 * the button with an empty popup menu, and then fill that menu with one action per entry. A
 * triggered action hands its value or index to the caller's callback, so the menus keep no
 * selection of their own.
 */
#include "widgets/viewers/viewer_menus.h"

#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QMenu>
#include <QToolButton>

namespace {

// An icon-only button: `name` is its tooltip and what a screen reader calls it.
QToolButton* menuButton(const QString& objectName, const QString& icon, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(Icons::icon(icon, theme_applier::activeTheme().iconColor));
    button->setToolTip(name);
    button->setAccessibleName(name);
    // InstantPopup opens the menu on a press of the button, which therefore needs no click
    // handler.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(button);
    menu->setObjectName(objectName + QStringLiteral("Entries"));
    menu->setAccessibleName(name);
    // Entries 48 high.
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; padding: 0 %2px; }")
                            .arg(Scale::px(48))
                            .arg(Scale::px(16)));
    button->setMenu(menu);
    return button;
}

} // namespace

QToolButton* makeActionsMenuButton(
    const ViewerMenuItems& items, std::function<void(const QString&)> onSelected, QWidget* parent)
{
    QToolButton* button = menuButton(
        QStringLiteral("actionsMenu"), QStringLiteral("menu"), translate(QStringLiteral("actions")), parent);
    for (const auto& entry : items) {
        // An empty map gets no entry, because firstKey() and first() need at least one key.
        if (entry.isEmpty())
            continue;
        // QMap sorts its keys, so of a map with two keys only the smaller one would be listed.
        const QString value = entry.firstKey();
        QAction* action = button->menu()->addAction(entry.first());
        action->setData(value);
        // The button is the context object, so the connection ends with it; the lambda has its own
        // copies of the callback and the value.
        QObject::connect(action, &QAction::triggered, button, [onSelected, value] {
            if (onSelected)
                onSelected(value);
        });
    }
    return button;
}

QToolButton* makeAttachmentsMenuButton(
    const QList<Attachments>& attachments, std::function<void(int)> onSelected, QWidget* parent)
{
    QToolButton* button
        = menuButton(QStringLiteral("attachmentsMenu"), QStringLiteral("attach_file"),
            translate(QStringLiteral("attachments")), parent);
    for (int index = 0; index < attachments.size(); ++index) {
        const auto& id = attachments.at(index).id;
        // An id that is absent and one that is present but empty both get the translated fallback.
        const QString label = id && !id->isEmpty() ? *id : translate(QStringLiteral("document"));
        QAction* action = button->menu()->addAction(label);
        action->setData(index);
        QObject::connect(action, &QAction::triggered, button, [onSelected, index] {
            if (onSelected)
                onSelected(index);
        });
    }
    return button;
}
