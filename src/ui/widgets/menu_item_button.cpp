#include "widgets/menu_item_button.h"

#include "widgets/primitives/painted_button_accessible.h"

MenuItemButton::MenuItemButton(QWidget* parent)
    : QToolButton(parent)
{
    // A tap gives the entry the keyboard too: it would otherwise fall to the nearest container
    // that takes clicks, which a screen reader cannot name.
    setFocusPolicy(Qt::StrongFocus);
    painted_button_accessible::expose("MenuItemButton",
        { [](QWidget* widget) { static_cast<MenuItemButton*>(widget)->click(); },
            // The label stays the text when only the icon shows.
            [](const QWidget* widget) { return static_cast<const MenuItemButton*>(widget)->text(); },
            [](const QWidget* widget) { return static_cast<const MenuItemButton*>(widget)->isAvailable(); } });
}

void MenuItemButton::setAvailable(bool available)
{
    if (m_available == available)
        return;
    m_available = available;
    painted_button_accessible::notifyAvailability(this);
}
