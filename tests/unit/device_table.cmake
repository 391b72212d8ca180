norvane_test(NAME device_table_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_table_test.cpp
    LIBS norvane_protocol LABELS unit TIMEOUT 60)
