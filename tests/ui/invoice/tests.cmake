# Suites of the invoice area: the current invoice panel, the line edit and bill discount dialogs.
esir_add_test(test_ui_current_invoice SOURCES test_ui_current_invoice.cpp GUI)
esir_add_test(test_ui_invoice_table SOURCES test_ui_invoice_table.cpp GUI)
# The invoice details dialog with its IPS QR section.
esir_add_test(test_ui_details_dialog SOURCES test_ui_details_dialog.cpp invoice_fixture.h GUI)
