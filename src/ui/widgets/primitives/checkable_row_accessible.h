#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QWidget;

// Rows that hold an on/off or one-of-many choice and take the focus themselves (a settings row with
// its switch, an option of a pick list) are frames to Qt: a screen reader hears a nameless pane, or
// a button, and never the state. Registering their class here exposes every instance as a check box
// or a radio button: its accessible name when set, else `name`; checkable, checked while `checked`
// says so; and the press and toggle actions, which run `press`. The labels inside are left out of
// the tree, as a check box has no children.
namespace checkable_row_accessible {

struct Hooks {
    QAccessible::Role role = QAccessible::CheckBox; // or QAccessible::RadioButton
    std::function<QString(const QWidget*)> name;
    std::function<bool(const QWidget*)> checked;
    std::function<void(QWidget*)> press;
    // None: available while the widget is enabled.
    std::function<bool(const QWidget*)> available = {};
};

// Registers `className` (the class's own name, as its meta-object gives it). Only the first
// registration of a class counts, so a constructor may call this every time.
void expose(const char* className, Hooks hooks);

// Tells a screen reader that `widget` has turned on or off.
void notifyChecked(QWidget* widget);

} // namespace checkable_row_accessible
