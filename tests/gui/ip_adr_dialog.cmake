norvane_test(NAME ip_adr_dialog_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ip_adr_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_support.cpp
    LIBS norvane_address norvane_res norvane_gui_test_main LABELS gui TIMEOUT 60)
target_include_directories(ip_adr_dialog_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/unit)
