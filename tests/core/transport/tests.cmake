# Suites of the environment reader, the HTTP transport and the failure styles. Paths are relative to this file.
esir_add_test(test_transport_env SOURCES test_env.cpp)
esir_add_test(test_transport_http SOURCES test_http_transport.cpp)
esir_add_test(test_transport_failure_styles SOURCES test_http_failure_styles.cpp)
