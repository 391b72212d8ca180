norvane_test(NAME plain_text_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plain_text_test.cpp
    LIBS norvane_platform_qt norvane_test_support_qt norvane_gui_test_main LABELS gui TIMEOUT 60)
