# Suites of the invoice, result, search, error records and the keypad entry state.
esir_add_test(test_records_invoice SOURCES test_records_invoice.cpp)
esir_add_test(test_records_result SOURCES test_records_result.cpp)
esir_add_test(test_records_search SOURCES test_records_search.cpp)
esir_add_test(test_records_errors SOURCES test_records_errors.cpp)
esir_add_test(test_keypad_state SOURCES test_keypad_state.cpp)
esir_add_test(test_buyer_codes SOURCES test_buyer_codes.cpp)
