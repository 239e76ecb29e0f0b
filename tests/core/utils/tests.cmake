# Suites of the core helpers, one line each. Paths are relative to this file.
esir_add_test(test_json_support SOURCES test_json_support.cpp)
esir_add_test(test_ips_qr_rules SOURCES test_ips_qr_rules.cpp)
