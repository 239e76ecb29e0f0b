# Suites of the records of the payment gateway, catalogue, cashiers, fiscal status, e-invoices and
# the settings forms.
esir_add_test(test_records_gateway SOURCES test_records_gateway.cpp)
esir_add_test(test_records_catalogue SOURCES test_records_catalogue.cpp)
esir_add_test(test_records_auth SOURCES test_records_auth.cpp)
esir_add_test(test_records_lpfr SOURCES test_records_lpfr.cpp)
esir_add_test(test_records_internal SOURCES test_records_internal.cpp)
esir_add_test(test_records_e_invoice SOURCES test_records_e_invoice.cpp)
esir_add_test(test_records_settings SOURCES test_records_settings.cpp)
