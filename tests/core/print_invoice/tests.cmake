# Suites of the fiscalisation call and the billing helpers; the call runs against the simulator
# in-process. Paths are relative to this file.
esir_add_test(test_print_invoice_flow SOURCES test_print_invoice_flow.cpp)
esir_add_test(test_print_invoice_outcome SOURCES test_print_invoice_outcome.cpp)
esir_add_test(test_print_invoice_bill_utils SOURCES test_print_invoice_bill_utils.cpp)
# Some hundred faulted sales; ESIR_SOAK_SEED and ESIR_SOAK_SALES set the seed and the count.
esir_add_test(test_print_invoice_soak SOURCES test_print_invoice_soak.cpp)
