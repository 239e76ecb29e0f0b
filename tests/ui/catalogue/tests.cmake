# Suites of the catalogue: the article form, its picture, the article list and their routes.
esir_add_test(test_ui_article_rules SOURCES test_ui_article_rules.cpp GUI)
esir_add_test(test_ui_article_form SOURCES test_ui_article_form.cpp GUI)
esir_add_test(test_ui_article_image SOURCES test_ui_article_image.cpp GUI)
esir_add_test(test_ui_articles_list SOURCES test_ui_articles_list.cpp GUI)
