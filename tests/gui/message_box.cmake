norvane_test(NAME message_box_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/message_box_test.cpp
    LIBS norvane_platform_qt norvane_test_support_qt norvane_gui_test_main LABELS gui TIMEOUT 60)
