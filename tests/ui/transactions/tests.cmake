# Suites of the transactions screen: the receipt list, its search and the receipt preview's actions.
esir_add_test(test_ui_transactions SOURCES test_ui_transactions.cpp GUI)
