# Suites of the reports menu: the report list and requests, the preview and the cash register,
# against the simulator in-process.
esir_add_test(test_ui_reports SOURCES test_ui_reports.cpp GUI)
