#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// What the X server says of each key, read before Qt reads it: whether a press repeats a key held
// down, and which keys are down now. Qt marks a repeat only when the repeat's press has already
// arrived as it reads the release before it, which a busy application often misses, and it takes a
// press that follows the release of the same key within 10 ms for a repeat, which a scanner's run
// of one digit is; the server's own events tell it always (a repeat is a release and a press of one
// key at one time, no sooner than the server's repeat delay).
namespace server_key_state {

// Starts reading the server's keys, once per application, on X only. `beforeKey` runs as each key
// is read, before Qt sends it on.
void install(std::function<void()> beforeKey);

// Whether the server's press of the key with `scanCode` at `time` (the event's time stamp) repeats
// a key held down; none when no such press was read (not on X, a key the application sends itself,
// a copy without a time).
std::optional<bool> repeatVerdict(quint32 scanCode, quint32 time);

// Whether the server has the key down now, as far as its releases reached the application; none
// off X.
std::optional<bool> isDown(quint32 scanCode);

// The keys down are forgotten: their releases may go where the application does not see them.
void forgetDown();

} // namespace server_key_state
