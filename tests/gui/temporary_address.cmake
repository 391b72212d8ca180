norvane_test(NAME temporary_address_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/temporary_address_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_support.cpp
            ${PROJECT_SOURCE_DIR}/tests/unit/record_builder.cpp
    LIBS norvane_address norvane_res norvane_gui_test_main LABELS gui TIMEOUT 60)
target_include_directories(temporary_address_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/unit)
