norvane_test(NAME main_window_core_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_core_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/device_list_test.cpp
    LIBS norvane_app_core norvane_fake_toolkit norvane_res norvane_test_support
    LABELS unit TIMEOUT 60)
