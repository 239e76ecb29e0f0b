# Core suites, one line each. Paths are relative to this file.
esir_add_test(test_json_support SOURCES utils/test_json_support.cpp)
