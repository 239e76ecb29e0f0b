# Suites of the info screen, document viewers and help, camera scanner, attachments and article rows.
esir_add_test(test_ui_info SOURCES test_ui_info.cpp views_fixture.h GUI)
esir_add_test(test_ui_viewers SOURCES test_ui_viewers.cpp GUI)
esir_add_test(test_ui_scanner SOURCES test_ui_scanner.cpp GUI)
esir_add_test(test_ui_article_row SOURCES test_ui_article_row.cpp GUI)
esir_add_test(test_ui_attachments SOURCES test_ui_attachments.cpp GUI)
esir_add_test(test_ui_views_screenshots SOURCES test_ui_views_screenshots.cpp views_fixture.h GUI)
