# Suites of the transactions screen: the receipt list, its search and the receipt preview's actions.
esir_add_test(test_ui_transactions SOURCES test_ui_transactions.cpp GUI)
# The e-invoice tabs: lists and search, status actions, import into stock, mark-all-read, badge.
esir_add_test(test_ui_e_invoices SOURCES test_ui_e_invoices.cpp GUI)
# The transactions screen from the keyboard in the demo shop's window: the search forms take it.
esir_add_test(test_ui_transactions_keyboard SOURCES test_ui_transactions_keyboard.cpp GUI)
