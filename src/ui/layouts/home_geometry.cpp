/*
 * Pure arithmetic that splits the given room among the home screen's panels: the invoice's minimum
 * width is served first and the other panels share what remains.
 */
#include "layouts/home_geometry.h"

#include <algorithm>

namespace home_geometry {

StandardColumns standardColumns(double W, double H, bool desktopWindow)
{
    StandardColumns result;
    if (desktopWindow) {
        result.threeColumns = true;
        // At W = 1200 all three columns get 375. At 1020 a third would be 315, so the invoice
        // takes 345 and the others 304.5 each.
        const double t = W / 3 - 25;
        const double invoice = t >= kMinInvoiceWidth ? t : kMinInvoiceWidth;
        const double other = t >= kMinInvoiceWidth ? t : (W - kMinInvoiceWidth) / 2 - 33;
        result.invoice = { invoice, H };
        result.inputBill = { other, H };
        result.lists = { other, H };
        return result;
    }
    const double c = std::max(W / 2 - 40, kMinInvoiceWidth);
    const double right = W - c - 45;
    // With W = 900 and H = 800 the invoice is 410 wide and the right side 445; h is 480, giving
    // lists of 320 above an entry of 436.
    const double h = std::clamp(H / 2, 480.0, 600.0);
    result.invoice = { c, H - 30 };
    result.lists = { right, H - h };
    result.inputBill = { right, h - 44 };
    return result;
}

ExpandableColumns expandableColumns(double W, bool showInputBill, bool showLists)
{
    const double e = showLists ? std::clamp(W / 3 - 25, 300.0, 420.0) : W / 2 - 25;
    const double f = std::max(e, kMinInvoiceWidth);
    ExpandableColumns result;
    result.invoice = f;
    if (showInputBill)
        result.inputBill = e;
    // The lists take the remainder: at W = 1200 that is 400 beside the entry, or 793 without it.
    if (showLists)
        result.lists = W - f - (showInputBill ? e : 0) - (showInputBill ? 50 : 32);
    return result;
}

double mainButtonWidth(double windowWidth, bool horeca)
{
    return windowWidth - 40 - (horeca ? 82 : 0);
}

double horecaButtonHeight(double windowHeight)
{
    return std::clamp((windowHeight - 400) / 5, 38.0, 50.0);
}

double tabViewHeight(double height)
{
    return height > 65 ? height - 48 : 65;
}

} // namespace home_geometry
