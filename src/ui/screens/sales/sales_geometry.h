#pragma once

// The sizes of the sales-entry screens, in logical pixels, from the space they are given.
namespace sales_geometry {

// Below this window width the layout counts as a phone's.
inline constexpr double kMobileWidth = 635;

struct KeypadSize {
    double keyWidth = 0;
    double keyHeight = 0;
    double actionWidth = 0; // confirm and cancel of the typed entry
    double actionHeight = 0;
};

// The keys of the bill entry in a panel of `width` × `height`. `bigKeys`: the preference
// "maxSizeKeyboard". `horecaInRow`: the positions button shares the action row.
KeypadSize keypadSize(double width, double height, bool bigKeys, bool horecaInRow);

} // namespace sales_geometry
