# Suites of the state service's start-up data, hospitality tables and customer display, against
# the simulator in-process. Paths are relative to this file.
esir_add_test(test_state_startup SOURCES test_state_startup.cpp)
esir_add_test(test_state_positions SOURCES test_state_positions.cpp)
esir_add_test(test_state_display SOURCES test_state_display.cpp)
