# Suites of the shared dialogs and input controls (widgets under the offscreen platform).
esir_add_test(test_ui_controls_keypad SOURCES test_ui_controls_keypad.cpp GUI)
esir_add_test(test_ui_controls_dialogs SOURCES test_ui_controls_dialogs.cpp GUI)
esir_add_test(test_ui_controls_inputs SOURCES test_ui_controls_inputs.cpp GUI)
# A key held down acts once: which repeats go on, to which control, and where a release goes.
esir_add_test(test_ui_controls_held_keys SOURCES test_ui_controls_held_keys.cpp GUI)
esir_add_test(test_ui_controls_dates SOURCES test_ui_controls_dates.cpp GUI)
esir_add_test(test_ui_controls_selection SOURCES test_ui_controls_selection.cpp GUI)
esir_add_test(test_ui_controls_screenshots SOURCES test_ui_controls_screenshots.cpp GUI)
# What the loader and the other animations repaint per frame over a 1400 x 900 window, and that
# they stop when hidden.
esir_add_test(test_ui_animation_repaints SOURCES test_ui_animation_repaints.cpp GUI)
