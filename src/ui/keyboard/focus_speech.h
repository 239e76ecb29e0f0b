#pragma once

// What a screen reader is told has the keyboard. A key that closes or opens a layer may move the
// keyboard more than once before it rests: back to the opener, then on to the field the choice
// is for; onto a step's button as the step hides, then into the next step's list, then to its
// current item. Told each time, a reader would say names the cashier never stops on. Qt's news
// of the keyboard is held until the keyboard has stayed put for a moment, and only the control
// where it rests is told, once (after any wait the key started: the spinner over the layer, or a
// page loading with the keyboard on it): a list by its current item, and nothing beneath a window
// that is taking the keyboard.
namespace focus_speech {

// Hands Qt's accessibility events on to whatever took them before (the platform's bridge), the
// keyboard's news held back as above; once per application.
void install();

} // namespace focus_speech
