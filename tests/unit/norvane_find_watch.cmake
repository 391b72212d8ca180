norvane_test(NAME norvane_find_watch_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/norvane_find_watch_test.cpp
    LIBS norvane_find_core norvane_test_support LABELS unit TIMEOUT 30)
