#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// What the X server says of each key, read before Qt reads it: whether a press repeats a key held
// down, and which keys are down now. Qt marks a repeat only when the repeat's press has already
// arrived as it reads the release before it, which a busy application often misses; the server's
// own events tell it always (a repeat is a release and a press of one key at one time).
namespace server_key_state {

// Starts reading the server's keys, once per application, on X only. `beforeKey` runs as each key
// is read, before Qt sends it on.
void install(std::function<void()> beforeKey);

// Whether the oldest press of the key with `scanCode` that Qt has not sent on yet repeats a held
// key; none when no press of it was read (not on X, or a key the application sends itself). Each
// press's verdict is taken once, in the order the presses were read.
std::optional<bool> takeRepeatVerdict(quint32 scanCode);

// Whether the server has the key down now; none off X.
std::optional<bool> isDown(quint32 scanCode);

} // namespace server_key_state
