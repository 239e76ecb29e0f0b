# Suites of the card terminal and the instant payment on the print road, against the simulator
# in-process (its terminal and gateway switched through the control API). Paths are relative to
# this file.
esir_add_test(test_ui_card_terminal SOURCES test_ui_card_terminal.cpp GUI)
esir_add_test(test_ui_instant_payment SOURCES test_ui_instant_payment.cpp GUI)
