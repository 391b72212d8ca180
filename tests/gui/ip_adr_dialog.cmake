norvane_test(NAME ip_adr_dialog_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ip_adr_dialog_test.cpp
    LIBS norvane_address_qt norvane_res norvane_test_support_qt norvane_gui_test_main
    LABELS gui TIMEOUT 60)
