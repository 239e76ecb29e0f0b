/*
 * Pure arithmetic from a panel's size to key and button sizes.
 */
#include "screens/sales/sales_geometry.h"

#include <algorithm>

namespace sales_geometry {

KeypadSize keypadSize(double width, double height, bool bigKeys, bool horecaInRow)
{
    KeypadSize size;
    size.keyWidth = (width - 40) / 3 - 3;
    const double rowShare = (height - 220) / 5;
    // For 400 × 620, keyWidth is 117 and rowShare 80: big keys become 78 high, small ones 33.4,
    // raised to 42.
    size.keyHeight = std::max(42.0, std::min({ 80.0, size.keyWidth / (bigKeys ? 1.5 : 3.5), rowShare }));
    size.actionWidth = width / 2 - (horecaInRow ? 54 : 22);
    size.actionHeight = std::max(42.0, std::min(rowShare, bigKeys ? 50.0 : 38.0));
    return size;
}

} // namespace sales_geometry
