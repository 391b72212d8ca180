norvane_test(NAME connect_dialog_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/connect_dialog_test.cpp
    LIBS norvane_actions_qt norvane_res norvane_gui_test_main LABELS gui TIMEOUT 60)
