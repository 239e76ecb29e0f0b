# Suites of the middleware simulator. They speak HTTP and WebSocket to it directly, never through
# the client's classes. Paths are relative to this file.
esir_add_test(test_sim_server SOURCES test_sim_server.cpp sim_http.cpp)
esir_add_test(test_sim_fiscal SOURCES test_sim_fiscal.cpp sim_http.cpp)
esir_add_test(test_sim_catalogue SOURCES test_sim_catalogue.cpp sim_http.cpp)
esir_add_test(test_sim_services SOURCES test_sim_services.cpp sim_http.cpp)
esir_add_test(test_sim_websocket SOURCES test_sim_websocket.cpp sim_http.cpp)
esir_add_test(test_sim_persistence SOURCES test_sim_persistence.cpp sim_http.cpp)
esir_add_test(test_sim_contract_sales SOURCES test_sim_contract_sales.cpp sim_http.cpp sim_documents.cpp
  LIBS Qt6::Pdf ZXing::ZXing ZLIB::ZLIB)
esir_add_test(test_sim_contract_office SOURCES test_sim_contract_office.cpp sim_http.cpp sim_documents.cpp
  LIBS Qt6::Pdf ZXing::ZXing ZLIB::ZLIB)
esir_add_test(test_sim_payment_holds SOURCES test_sim_payment_holds.cpp sim_http.cpp)
