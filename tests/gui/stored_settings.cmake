norvane_test(NAME stored_settings_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/stored_settings_test.cpp
    LIBS norvane_app norvane_test_support_qt norvane_gui_test_main LABELS gui TIMEOUT 120)
