norvane_test(NAME device_record_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_record_test.cpp
    LIBS norvane_protocol norvane_test_support LABELS unit TIMEOUT 30)
