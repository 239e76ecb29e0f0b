# Suites of the adaptive shell, the home layouts and the main navigation bar. Paths are relative to this file.
esir_add_test(test_ui_nav_bar SOURCES test_ui_nav_bar.cpp shell_fixture.cpp GUI)
esir_add_test(test_ui_home_layout SOURCES test_ui_home_layout.cpp shell_fixture.cpp GUI)
esir_add_test(test_ui_shell SOURCES test_ui_shell.cpp shell_fixture.cpp GUI)
# The main screens at three widths in Serbian Cyrillic: nothing cut, badges at their icons' corners.
esir_add_test(test_ui_shell_widths SOURCES test_ui_shell_widths.cpp shell_fixture.cpp GUI)
# Every kind of row that acts on a tap opens on a click on its title, in the real shell.
esir_add_test(test_ui_tap_rows SOURCES test_ui_tap_rows.cpp shell_fixture.cpp GUI)
# The main navigation reached from the home screen by Tab and Shift+Tab, with the real sales panels.
esir_add_test(test_ui_home_keyboard SOURCES test_ui_home_keyboard.cpp GUI)
# Where the keyboard stays: a shell made by slow work, the rail's widening arrow pressed by a key,
# a menu or pick list closed (a screen reader is told).
esir_add_test(test_ui_shell_focus SOURCES test_ui_shell_focus.cpp GUI)
# F10 held on a real X server with auto-repeat: one print, after the release.
esir_add_test(test_ui_print_key_xcb SOURCES test_ui_print_key_xcb.cpp GUI XVFB)
# Menus by keys from a real X server: Escape from what a menu entry opened goes back to the menu's
# button; a choice menu opened by a key starts on the choice (one Return keeps it, Down, Return takes
# the next) with the pointer resting where it opens; Return held on a used menu's button opens it
# once and takes nothing, also on a busy machine; once more with a client that follows the focus.
esir_add_test(test_ui_menu_return_xcb SOURCES test_ui_menu_return_xcb.cpp GUI XVFB LIBS ${esir_x_keys} ${esir_focus_listener}
  LISTENED)
