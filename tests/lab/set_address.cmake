norvane_test(NAME set_address_lab_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/set_address_lab_test.cpp
    LIBS norvane_lab_fixture
    LABELS lab TIMEOUT 90)
