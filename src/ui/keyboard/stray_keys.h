#pragma once

#include <functional>

// Keys the X server sends where Qt would drop them go on to the window that has the keyboard:
// - A menu closed by Escape gives up its X window at once (it gets a new one when it opens again),
//   and Qt drops the keys that arrive for a window it no longer knows: they go to the window that
//   has the keyboard, or had it before the pop-up opened.
// - While a screen reader's bridge holds back the Escape that closes a modal dialog, a window
//   manager may already give the server's keyboard to the window beneath, which the dialog still
//   blocks, and Qt drops the keys for a blocked window. Qt is told the dialog kept the keyboard
//   until it has closed: the keys go there, the bridge holds them behind the Escape, and their
//   copies come on to the control beneath (the key judge relays keys from a closed window). Once
//   the dialog has closed, the window beneath is given the keyboard it has.
namespace stray_keys {

// Starts on X only, once per application. `keysHeldBack` tells whether a screen reader's bridge
// holds the platform's keys back now.
void install(std::function<bool()> keysHeldBack);

} // namespace stray_keys
