# Suites of the number formats, the keypad conversions and the general helpers. Paths are relative to this file.
esir_add_test(test_formats_numbers SOURCES test_number_formats.cpp)
esir_add_test(test_formats_general_helpers SOURCES test_general_helpers.cpp)
