# Suites of the core services, one line each. Paths are relative to this file.
esir_add_test(test_translator_fill SOURCES test_translator_fill.cpp)
