norvane_test(NAME window_placement_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_placement_test.cpp
    LIBS norvane_app norvane_test_support_qt norvane_gui_test_main LABELS gui TIMEOUT 120)
