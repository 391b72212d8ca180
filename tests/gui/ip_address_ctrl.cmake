norvane_test(NAME ip_address_ctrl_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ip_address_ctrl_test.cpp
    LIBS norvane_platform_qt norvane_res norvane_gui_test_main LABELS gui TIMEOUT 60)
