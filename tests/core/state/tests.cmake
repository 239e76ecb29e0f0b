# Suites of the application state service. Paths are relative to this file.
esir_add_test(test_state_lifecycle SOURCES test_state_lifecycle.cpp)
esir_add_test(test_state_totals SOURCES test_state_totals.cpp)
esir_add_test(test_state_validation SOURCES test_state_validation.cpp)
esir_add_test(test_state_lines SOURCES test_state_lines.cpp)
esir_add_test(test_state_receipts SOURCES test_state_receipts.cpp)
