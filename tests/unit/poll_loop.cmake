norvane_test(NAME poll_loop_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/poll_loop_test.cpp
    LIBS norvane_platform norvane_net norvane_test_support LABELS unit TIMEOUT 30)
