norvane_test(NAME main_window_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_search_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_list_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_layout_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_platform_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_support.cpp
            ${PROJECT_SOURCE_DIR}/tests/unit/record_builder.cpp
            ${PROJECT_SOURCE_DIR}/tests/unit/discovery_udp_peer.cpp
    LIBS norvane_app norvane_gui_test_main LABELS gui TIMEOUT 120)
target_include_directories(main_window_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/unit)
