# The translation files: same keys and placeholders in every locale, every key the code asks for,
# and glyphs for every text. Paths are relative to this file.
esir_add_test(test_i18n_files SOURCES test_i18n_files.cpp translation_key_scan.cpp GUI)
target_compile_definitions(test_i18n_files PRIVATE ESIR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# Login and navigation in each locale with the real files: real words only; pictures for people.
esir_add_test(test_ui_locale_screens SOURCES test_ui_locale_screens.cpp GUI)
# The language chosen in the general settings reaches the calendars, one built before the switch
# included (their month button's spoken name too), and back; amounts keep their symbols in the bill
# entry, the payment dialog and a field; the range picker shows its words whole at 450, 900 and
# 1400 px in each language (pictures too).
esir_add_test(test_ui_locale_switch SOURCES test_ui_locale_switch.cpp GUI)
