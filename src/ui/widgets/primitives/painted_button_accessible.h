#pragma once

#include <QString>

#include <functional>

class QWidget;

// Widgets that paint themselves and act as buttons (the total button, the keypad keys) are plain
// QWidgets to Qt, which a screen reader announces as a nameless pane. Registering their class here
// exposes every instance as a button: its accessible name when set, else `name`, and the press
// action, which runs `press`. A button that stays enabled (to keep its place in the Tab order) but
// does nothing for this cashier is announced as unavailable while `available` says so.
namespace painted_button_accessible {

struct Hooks {
    std::function<void(QWidget*)> press;
    std::function<QString(const QWidget*)> name;
    // None: always available.
    std::function<bool(const QWidget*)> available = {};
};

// Tells a screen reader that `widget` has become available or unavailable.
void notifyAvailability(QWidget* widget);

// Registers `className` (the class's own name, as its meta-object gives it). Only the first
// registration of a class counts, so a constructor may call this every time.
void expose(const char* className, Hooks hooks);

} // namespace painted_button_accessible
