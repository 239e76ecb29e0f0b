#pragma once

#include <QtGlobal>

class QKeyEvent;
class QWidget;

// Keys typed while a layer closes go to the control that then has the keyboard. From the moment
// a key or a tap makes the control that holds the keyboard go (its dialog, sheet, question or page
// hides, or it is disabled as its answer is chosen) until the keyboard rests again on a control of the layer on
// top, in the active window, the platform's keys that come (a Return or a Tab typed at once, a
// scan) are kept in order and handed on, each once, to that control; whoever listens to the
// focus, none is dropped: while a wait shows over the layer (what the closing key asked for is
// under way), they wait for it to end; a close that finds no control within a moment otherwise
// hands them to whatever has the keyboard then. A key handed on that closes a layer in turn holds
// the rest back again.
// The application's own keys (sent without a scan code) and keys for an open pop-up are never
// kept.
namespace key_hand_over {

// Starts watching what holds the keyboard, once per application.
void install();

// At a key's first stop on `receiver`, before it is judged: true when the key waits for the
// control that will have the keyboard (its override is taken meanwhile). `scanCode` is the
// platform's (0 for the application's own keys) and `stamp` the server's time of the key, also
// for a copy without one.
bool keep(QKeyEvent* key, const QWidget* receiver, quint32 scanCode, quint32 stamp);

// Whether keys wait for the control that will have the keyboard now: a wait shown meanwhile (the
// loading spinner) lets them pass on to be kept, rather than taking them.
bool isHolding();

} // namespace key_hand_over
