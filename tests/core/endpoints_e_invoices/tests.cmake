# Suites of the e-invoice, payment-gateway and backup endpoints, against the simulator in-process.
# Paths are relative to this file.
esir_add_test(test_endpoints_einv_e_invoices SOURCES test_endpoints_einv_e_invoices.cpp)
esir_add_test(test_endpoints_einv_gateway SOURCES test_endpoints_einv_gateway.cpp)
