#pragma once

#include <functional>

class QWidget;

// Return (or keypad Enter) on a closed pick list of a form does what Return does in the form's text
// fields: it runs the form. A closed drop-down does nothing with the key and leaves it to its
// parents; the form takes it there. It acts on the release of a press it saw, so the key that chose
// an entry of the open list (the list takes its press) does not also run the form as it comes up;
// the repeats of a held key do nothing.
namespace pick_box_return {

void install(QWidget* form, std::function<void()> runForm);

} // namespace pick_box_return
