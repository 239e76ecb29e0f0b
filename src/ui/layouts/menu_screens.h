#pragma once

#include <QWidget>

#include <functional>

// The screens of the main menus other than home: transactions (1), reports (2), info (3) and
// settings (4). The shell shows them as its body without their own navigation bar; the route table
// opens them as routes with it (`showNavigation`). Each screen installs its factory when it exists;
// until then a placeholder with the screen's name stands in.
class MenuScreens {
public:
    using Factory = std::function<QWidget*(bool showNavigation)>;

    static void setFactory(int menu, Factory factory);
    // Every factory back to its placeholder (tests).
    static void restoreDefaults();

    // The screen of `menu`; nullptr for an index that is no menu screen (home included).
    static QWidget* build(int menu, bool showNavigation);
};
