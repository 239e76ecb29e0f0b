# Suites of the print road, the print panel and the payment dialog, against the simulator
# in-process. Paths are relative to this file.
esir_add_test(test_ui_print_road SOURCES test_ui_print_road.cpp GUI)
esir_add_test(test_ui_payment_dialog SOURCES test_ui_payment_dialog.cpp GUI)
esir_add_test(test_ui_sale SOURCES test_ui_sale.cpp GUI)
