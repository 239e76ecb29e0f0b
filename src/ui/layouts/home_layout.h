#pragma once

#include "layouts/flexible_layout.h"
#include "utils/route_registry.h"

#include <QPointer>
#include <QWidget>

#include <optional>


// The screen of the home route "": the shell in which the cashier works after login. It opens on
// the menu the route asks for ("selectedIndex"), or on home, except for a cashier without the
// "invoice" right, who lands on the settings. F10 and F12 inside it print the current invoice at once.
//
// There is only ever one shell: going home from a screen pushed over it returns to it, closing the
// screens above, instead of stacking a second shell that would still hear F10.
class HomeLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSettingsMenu = 4;

    explicit HomeLayout(std::optional<int> selectedIndex = std::nullopt, QWidget* parent = nullptr);

    // Makes this screen the one of the home route in the RouteRegistry.
    static void registerRoute();
    // The route argument "selectedIndex", when it holds a whole number.
    static std::optional<int> selectedIndexFrom(const RouteArguments& arguments);
    // The menu to open: the one asked for, or home; settings instead of home for a cashier who may
    // not sell.
    static int resolveMenu(std::optional<int> selectedIndex);

    int selectedMenu() const { return m_menu; }
    FlexibleLayout* flexibleLayout() const { return m_flexible; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // F10 found no bill on screen: the small layout shows it in its sheet, which then prints.
    void showBillToPrint();
    // Another shell lower on the same page stack, if any.
    HomeLayout* olderShell() const;
    // Closes every page above this shell and opens `menu`.
    void returnTo(int menu);

    int m_menu;
    QPointer<FlexibleLayout> m_flexible;
};
