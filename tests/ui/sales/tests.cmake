# Suites of the sales entry: typed entry, the cash-register keypad, the total button, and a sale
# typed at home after login.
esir_add_test(test_ui_input_bill SOURCES test_ui_input_bill.cpp sales_fixture.h GUI)
esir_add_test(test_ui_legacy_input_bill SOURCES test_ui_legacy_input_bill.cpp sales_fixture.h GUI)
esir_add_test(test_ui_main_button SOURCES test_ui_main_button.cpp sales_fixture.h GUI)
esir_add_test(test_ui_sales_home SOURCES test_ui_sales_home.cpp sales_road.h GUI)
# The article list of the home screen, and the hospitality positions.
esir_add_test(test_ui_articles_list_sales SOURCES test_ui_articles_list_sales.cpp sales_fixture.h GUI)
esir_add_test(test_ui_horeca_positions SOURCES test_ui_horeca_positions.cpp sales_fixture.h GUI)
# A scan sent straight after the Escape that closes a dialog or menu of the sale screen, by keys
# from a real X server: no digit is lost while the layer closes.
esir_add_test(test_ui_sales_scan_xcb SOURCES test_ui_sales_scan_xcb.cpp sales_road.h GUI XVFB LIBS ${esir_x_keys})
