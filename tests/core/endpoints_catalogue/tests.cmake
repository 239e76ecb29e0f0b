# Suites of the catalogue endpoints (articles, categories, tiles, clients, cashiers, scale) and the
# look-ups built on them, against the simulator in-process. Paths are relative to this file.
esir_add_test(test_endpoints_catalogue_articles SOURCES test_endpoints_catalogue_articles.cpp)
esir_add_test(test_endpoints_catalogue_people SOURCES test_endpoints_catalogue_people.cpp)
esir_add_test(test_endpoints_catalogue_lookup SOURCES test_endpoints_catalogue_lookup.cpp)
