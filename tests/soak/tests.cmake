# The fault-injection soak of scripted sales through the invoice panel, the payment dialog and the
# print road, against the simulator in-process. ESIR_SOAK_SEED and ESIR_SOAK_SALES set the seed and
# the number of sales. Paths are relative to this file.
esir_add_test(test_soak_sales GUI SOURCES test_soak_sales.cpp soak_cashier.cpp soak_faults.cpp soak_middleware.cpp
  soak_tally.cpp)
