# Suites of the start-up road: entry point and root component, intro, login, loader, card PIN.
esir_add_test(test_app_root SOURCES test_app_root.cpp GUI)
esir_add_test(test_ui_intro SOURCES test_ui_intro.cpp GUI)
esir_add_test(test_ui_login SOURCES test_ui_login.cpp GUI)
esir_add_test(test_ui_loader SOURCES test_ui_loader.cpp GUI)
esir_add_test(test_ui_card_pin SOURCES test_ui_card_pin.cpp GUI)
