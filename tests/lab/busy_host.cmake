norvane_test(NAME busy_host_lab_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/busy_host_lab_test.cpp
    LIBS norvane_address_search norvane_echo_lab LABELS lab TIMEOUT 120)
