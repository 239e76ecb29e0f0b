# Suites of the shortcut tiles: the grid, its faces and forms, the edit bar and its auto-fill.
esir_add_test(test_ui_most_common SOURCES test_ui_most_common.cpp GUI)
esir_add_test(test_ui_shortcut_edit_bar SOURCES test_ui_shortcut_edit_bar.cpp GUI)
esir_add_test(test_ui_tile_faces SOURCES test_ui_tile_faces.cpp GUI)
