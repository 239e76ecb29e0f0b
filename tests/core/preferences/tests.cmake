# Suites of the local preference store. Paths are relative to this file.
esir_add_test(test_preferences_store SOURCES test_preferences_store.cpp)
