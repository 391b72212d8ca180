norvane_test(NAME discovery_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/discovery_test.cpp
    LIBS norvane_protocol norvane_test_support LABELS unit TIMEOUT 30)
