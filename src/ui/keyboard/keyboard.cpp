#include "keyboard/keyboard.h"

#include "keyboard/calendar_year_box.h"
#include "keyboard/combo_wheel_focus.h"
#include "keyboard/current_item_focus.h"
#include "keyboard/escape_route.h"
#include "keyboard/focus_guard.h"
#include "keyboard/focus_in_view.h"
#include "keyboard/focus_return.h"
#include "keyboard/focus_speech.h"
#include "keyboard/key_hand_over.h"
#include "keyboard/key_judge.h"
#include "keyboard/menu_keyboard_start.h"
#include "keyboard/popup_menu_accessible.h"
#include "keyboard/tool_button_keys.h"
#include "keyboard/view_focus_ring.h"

#include <QApplication>

void keyboard::install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    // Last in line: what icon buttons, menus and drop-downs do with the keys every layer let through.
    ToolButtonKeys::install();
    MenuKeyboardStart::install();
    ComboWheelFocus::install();
    focus_return::install();
    current_item_focus::install();
    escape_route::install();
    // Return leaves a calendar's year box the way Escape does.
    calendar_year_box::install();
    // The repeats and the release of a key that closed a layer never reach the way out: the judge
    // stays ahead of every filter above.
    key_judge::install();
    // Keys typed while a layer closes wait, within the judge, for the control that then has the
    // keyboard.
    key_hand_over::install();
    focus_guard::install();
    popup_menu_accessible::install();
    view_focus_ring::install();
    focus_in_view::install();
    // A screen reader hears where the keyboard rests, not each control it passes on the way.
    focus_speech::install();
}
