norvane_test(NAME discovery_lab_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/discovery_lab_test.cpp
    LIBS norvane_lab_fixture
    LABELS lab TIMEOUT 60)
