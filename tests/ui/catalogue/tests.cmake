# Suites of the catalogue: the article form, its picture, the article list and their routes; the
# categories, the inventory edit, and the synchronisation and category fill dialogs.
esir_add_test(test_ui_article_rules SOURCES test_ui_article_rules.cpp GUI)
esir_add_test(test_ui_article_form SOURCES test_ui_article_form.cpp GUI)
esir_add_test(test_ui_article_image SOURCES test_ui_article_image.cpp GUI)
esir_add_test(test_ui_articles_list SOURCES test_ui_articles_list.cpp GUI)
esir_add_test(test_ui_edit_inventory SOURCES test_ui_edit_inventory.cpp GUI)
esir_add_test(test_ui_categories SOURCES test_ui_categories.cpp GUI)
esir_add_test(test_ui_catalogue_dialogs SOURCES test_ui_catalogue_dialogs.cpp GUI)
# The clients: the list and its screens, the client form, the company-register search.
esir_add_test(test_ui_clients_list SOURCES test_ui_clients_list.cpp GUI)
esir_add_test(test_ui_client_form SOURCES test_ui_client_form.cpp GUI)
esir_add_test(test_ui_companies_search SOURCES test_ui_companies_search.cpp GUI)
# The forms and lists at the keyboard: the first focus and the Tab order.
esir_add_test(test_ui_catalogue_keyboard SOURCES test_ui_catalogue_keyboard.cpp GUI)
