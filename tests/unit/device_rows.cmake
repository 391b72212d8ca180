norvane_test(NAME device_rows_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_rows_test.cpp
    LIBS norvane_app_rows norvane_test_support LABELS unit TIMEOUT 30)
