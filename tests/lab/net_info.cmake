norvane_test(NAME net_info_lab_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_info_test.cpp
    LIBS norvane_net norvane_echo_lab LABELS lab TIMEOUT 60)
