norvane_test(NAME net_info_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_info_test.cpp
    LIBS norvane_net norvane_test_support LABELS unit TIMEOUT 30)
