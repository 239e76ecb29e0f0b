# Suites of the settings: the screen and its section tree, the general and invoice-input sections,
# and the type, tax and order forms.
esir_add_test(test_ui_settings_tree SOURCES test_ui_settings_tree.cpp settings_fixture.h GUI)
esir_add_test(test_ui_general_settings SOURCES test_ui_general_settings.cpp settings_fixture.h GUI)
esir_add_test(test_ui_settings_forms SOURCES test_ui_settings_forms.cpp settings_fixture.h GUI)
# The cashier list, form and rights editor; the backup section.
esir_add_test(test_ui_cashiers SOURCES test_ui_cashiers.cpp settings_fixture.h GUI)
esir_add_test(test_ui_backup SOURCES test_ui_backup.cpp settings_fixture.h GUI)
# The fiscal processor section (LPFR address, VPFR form); e-invoice settings, tax defaults and company data.
esir_add_test(test_ui_fiscal_settings SOURCES test_ui_fiscal_settings.cpp settings_fixture.h GUI)
esir_add_test(test_ui_e_invoice_settings SOURCES test_ui_e_invoice_settings.cpp settings_fixture.h GUI)
# The customer display, scale and payment terminal forms.
esir_add_test(test_ui_customer_display SOURCES test_ui_customer_display.cpp settings_fixture.h device_forms.h GUI)
esir_add_test(test_ui_device_setup SOURCES test_ui_device_setup.cpp settings_fixture.h device_forms.h GUI)
# The print section: printer set-up, printer assignment, receipt texts and images.
esir_add_test(test_ui_printers SOURCES test_ui_printers.cpp settings_fixture.h GUI)
# The IPS QR payee and the point-of-sale name of the printing section.
esir_add_test(test_ui_ips_qr_settings SOURCES test_ui_ips_qr_settings.cpp settings_fixture.h GUI)
