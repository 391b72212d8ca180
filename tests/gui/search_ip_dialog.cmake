norvane_test(NAME search_ip_dialog_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_ip_dialog_test.cpp
    LIBS norvane_address_qt norvane_res norvane_test_support norvane_gui_test_main
    LABELS gui TIMEOUT 60)
