#pragma once

// Watches every widget suite: once events settle after the keyboard moved, the application's window
// (the demo shop's, and any window whose navigator shows a page or an overlay) must, while active,
// have it on a control a screen reader can name, never on nothing nor on a nameless container. A suite in which it ever rests so
// fails, with the test function and what held the keyboard. It reaches the widget suites through
// suite_registry.h.

class QWidget;

namespace esir_test::keyboard_rest {

// Puts `window` under the watch.
void watchWindow(QWidget* window);
// Starts watching, in a suite with a QApplication.
void start();
// The suite's result, failed when the keyboard ever rested on nothing.
int verdict(int result);

} // namespace esir_test::keyboard_rest
