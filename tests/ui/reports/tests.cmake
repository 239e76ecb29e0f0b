# Suites of the reports menu: the report list and requests, the preview and the cash register,
# against the simulator in-process. The simulator suites' document reader opens the spreadsheets.
esir_add_test(test_ui_reports SOURCES test_ui_reports.cpp ../../simulator/sim_documents.cpp GUI
  LIBS Qt6::Pdf ZXing::ZXing ZLIB::ZLIB)
