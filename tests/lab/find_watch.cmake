norvane_test(NAME find_watch_lab_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/find_watch_lab_test.cpp
    LIBS norvane_lab_fixture
    LABELS lab TIMEOUT 120)
