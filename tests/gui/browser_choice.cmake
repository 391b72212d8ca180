norvane_test(NAME browser_choice_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/browser_choice_test.cpp
    LIBS norvane_actions_qt norvane_res norvane_gui_test_main LABELS gui TIMEOUT 120)
