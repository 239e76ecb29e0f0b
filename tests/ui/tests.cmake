# Suites of the shell's foundation (widgets under the offscreen platform). Paths are relative to this file.
esir_add_test(test_ui_theme SOURCES test_ui_theme.cpp GUI)
esir_add_test(test_ui_locales SOURCES test_ui_locales.cpp GUI)
esir_add_test(test_ui_translations SOURCES test_ui_translations.cpp GUI)
esir_add_test(test_ui_icons SOURCES test_ui_icons.cpp GUI)
esir_add_test(test_ui_navigator SOURCES test_ui_navigator.cpp GUI)
esir_add_test(test_ui_toasts_alerts SOURCES test_ui_toasts_alerts.cpp GUI)
esir_add_test(test_ui_route_service SOURCES test_ui_route_service.cpp GUI)
esir_add_test(test_ui_adaptive_layout SOURCES test_ui_adaptive_layout.cpp GUI)
esir_add_test(test_ui_screenshots SOURCES test_ui_screenshots.cpp GUI)
esir_add_test(test_ui_text_controller SOURCES test_ui_text_controller.cpp GUI)
# Names a screen reader gives the icon-only and painted buttons of the main screens, in Serbian.
esir_add_test(test_ui_accessible_names SOURCES test_ui_accessible_names.cpp GUI)
# Tab and Shift+Tab through every screen: the same named stops both ways, each showing its focus.
esir_add_test(test_ui_focus_walk SOURCES test_ui_focus_walk.cpp GUI)
# The same round through the dialogs, sheets and pick lists the screens open.
esir_add_test(test_ui_focus_walk_dialogs SOURCES test_ui_focus_walk_dialogs.cpp GUI)
# Where the keyboard goes when a dialog, sheet or pane form closes, and after a tap on the rail.
esir_add_test(test_ui_focus_return SOURCES test_ui_focus_return.cpp GUI)
# What a screen reader is told has the keyboard: where it rests, not each control it passes.
esir_add_test(test_ui_focus_speech SOURCES test_ui_focus_speech.cpp GUI)
# What a cashier chooses reaches what the form sends: every date field's presets and range picker,
# by pointer and by key, and the forms' other choices, read from the simulator's journal.
esir_add_test(test_ui_chosen_values SOURCES test_ui_chosen_values.cpp GUI)
# Where the keyboard rests after each form that saves refused its save, and what a second Return does.
esir_add_test(test_ui_refused_saves SOURCES test_ui_refused_saves.cpp GUI)
# Every page of the wide layout's pane, from the route table and from the screens' own controls:
# it takes the keyboard, and Escape or its button gives it back to the control that opened it.
esir_add_test(test_ui_pane_pages SOURCES test_ui_pane_pages.cpp GUI)
# Every stop of the main screens pressed on a real X server, and what opens crawled a level deeper:
# the keyboard lands inside on a named control, Escape closes it and gives the keyboard back; every
# pick list opened by Alt+Down and closed by Escape alone, then its item taken by Return or keypad
# Enter with nothing beneath acting on the key, and every menu entry chosen by Return acting once;
# in every text field one Return and one keypad Enter act once, and at the medium layout the same
# keys held, and Escape held on every inner layer, do no more. One test per layout width, in
# parallel. The medium layout's crawl runs once more with a client
# that follows the focus (the bridge then holds every key until the registry has answered for it):
# the other widths would cost minutes of CPU each for what the keys' table below covers.
esir_add_test(test_ui_keyboard_crawl SOURCES test_ui_keyboard_crawl.cpp GUI XVFB LIBS ${esir_x_keys} ${esir_focus_listener}
  CASES crawl:450 crawl:900 crawl:1400 railToggleLeavesANamedControl LISTENED LISTENED_CASES crawl:900)
# A drop-down's open list on a real X server, in a dialog, a sheet, a pane page and a pushed page:
# Escape closes the list alone and loses nothing.
esir_add_test(test_ui_pick_list_layer_xcb SOURCES test_ui_pick_list_layer_xcb.cpp GUI XVFB LIBS ${esir_x_keys})
# One key, one layer on a real X server: Escape, Return and keypad Enter on a pick list, a menu, a
# completer and a calendar's date editor, in a dialog, a sheet, a pane page and a pushed page, and
# the same keys held down, also on a busy machine; once more with a client that follows the focus.
esir_add_test(test_ui_popup_keys_xcb SOURCES test_ui_popup_keys_xcb.cpp GUI XVFB LIBS ${esir_x_keys} ${esir_focus_listener}
  LISTENED)
# The keys' table holds keys down for seconds, some on a busy machine: past CTest's default bound
# for the suite on a loaded one.
foreach(popupKeys IN ITEMS test_ui_popup_keys_xcb test_ui_popup_keys_xcb_listened)
  if(TEST ${popupKeys})
    set_tests_properties(${popupKeys} PROPERTIES TIMEOUT 600)
  endif()
endforeach()
# Keys right after the shop's own file dialogs and questions closed (the backup's, the e-mail
# address's, the bill's, the sale's e-mail question), and a Return typed in the window a file
# dialog blocks; once more with a client that follows the focus.
esir_add_test(test_ui_layer_keys_xcb SOURCES test_ui_layer_keys_xcb.cpp GUI XVFB LIBS ${esir_x_keys} ${esir_focus_listener}
  LISTENED)
# A barcode reader's digits and Return, 0 to 2 ms apart, right after a layer of the sale closed
# (a menu, a pick list, the invoice details dialog, the small layout's bill sheet), and a buyer ID
# typed so after its code: every digit lands, in order; once more with a client that follows the
# focus, where the bridge holds every key back until the registry has answered for it.
esir_add_test(test_ui_scan_after_layers_xcb SOURCES test_ui_scan_after_layers_xcb.cpp GUI XVFB
  LIBS ${esir_x_keys} ${esir_focus_listener} LISTENED)
# A width's crawl runs for a quarter of an hour or more on a loaded machine, mostly waiting for
# the middleware's answers: past QtTest's bound for one function, and close to 900 s for the wide
# and the listened ones, so each gets half an hour. The cost makes CTest start them first, so that
# they do not run on alone at the end.
foreach(crawl IN ITEMS 450 900 1400 listened_900)
  if(TEST test_ui_keyboard_crawl_${crawl})
    set(seconds 1800)
    math(EXPR milliseconds "${seconds} * 1000")
    set_property(TEST test_ui_keyboard_crawl_${crawl} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${milliseconds}")
    set_tests_properties(test_ui_keyboard_crawl_${crawl} PROPERTIES TIMEOUT ${seconds} COST 1000)
  endif()
endforeach()
