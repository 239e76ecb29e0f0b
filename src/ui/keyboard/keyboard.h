#pragma once

// The keyboard's mechanisms, installed once on the application in the order they must run: what
// judges each key, Escape's way back, focus return, the menus' keyboard start, the year box, the
// icon buttons' keys, the drop-downs' wheel, the focus guard, rings and names. Filters installed
// later see an event first; the key judge puts itself back ahead of them before each key.
namespace keyboard {

// Once per application; later calls do nothing.
void install();

} // namespace keyboard
