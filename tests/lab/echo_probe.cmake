norvane_test(NAME echo_probe_lab_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/echo_probe_test.cpp
    LIBS norvane_net norvane_echo_lab LABELS lab TIMEOUT 120)
