# Suites of the order, e-mail and e-invoice dialogs: their core helpers alone, and the dialogs
# against the simulator in-process. Paths are relative to this file.
esir_add_test(test_invoice_dialog_rules SOURCES test_invoice_dialog_rules.cpp)
esir_add_test(test_ui_invoice_dialogs SOURCES test_ui_invoice_dialogs.cpp GUI)
esir_add_test(test_ui_e_invoice_dialog SOURCES test_ui_e_invoice_dialog.cpp GUI)
