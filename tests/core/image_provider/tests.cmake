# Suites of the article image cache and the cloud login. Paths are relative to this file.
esir_add_test(test_image_provider SOURCES test_image_provider.cpp)
esir_add_test(test_cloud_login SOURCES test_cloud_login.cpp)
