#pragma once

#include <QSizeF>

#include <optional>

// The sizes of the home screen's panels, in logical pixels, as the layouts compute them from the room
// they are given. Kept apart from the widgets so that the arithmetic can be read and checked alone.
namespace home_geometry {

// Windows at least this wide count as larger than a tablet: the home screen may use three columns.
inline constexpr double kDesktopWidth = 1020;
// The current invoice is never narrower than this.
inline constexpr double kMinInvoiceWidth = 345;

// The standard arrangement of the medium and large layouts: the invoice, the bill entry and the
// tabbed lists. On a desktop-wide window three columns of height H; otherwise the invoice on the
// left and the lists above the bill entry on the right.
struct StandardColumns {
    QSizeF invoice;
    QSizeF inputBill;
    QSizeF lists;
    bool threeColumns = false;
};
StandardColumns standardColumns(double width, double height, bool desktopWindow);

// The expandable arrangement of wide windows: the bill entry and the lists may be hidden.
struct ExpandableColumns {
    double invoice = 0;
    std::optional<double> inputBill; // none while hidden
    std::optional<double> lists; // none while hidden
};
ExpandableColumns expandableColumns(double width, bool showInputBill, bool showLists);

// The narrow home page's footer: the total button beside the optional positions button.
double mainButtonWidth(double windowWidth, bool horeca);
double horecaButtonHeight(double windowHeight);

// The tab views' height below the tab bar of the tabbed lists.
double tabViewHeight(double height);

} // namespace home_geometry
