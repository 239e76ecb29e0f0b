# Suites of the middleware endpoints, the fiscal-processor calls and the status channel, each
# against the simulator in-process. Paths are relative to this file.
esir_add_test(test_endpoints_invoices SOURCES test_endpoints_invoices.cpp)
esir_add_test(test_endpoints_device SOURCES test_endpoints_device.cpp)
esir_add_test(test_endpoints_financial SOURCES test_endpoints_financial.cpp)
esir_add_test(test_endpoints_lpfr SOURCES test_endpoints_lpfr.cpp)
esir_add_test(test_endpoints_ws SOURCES test_endpoints_ws.cpp)
