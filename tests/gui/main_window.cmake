norvane_test(NAME main_window_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_search_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_list_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_rows_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_sort_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_layout_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_platform_test.cpp
    LIBS norvane_app norvane_test_support_qt norvane_gui_test_main LABELS gui TIMEOUT 120)
