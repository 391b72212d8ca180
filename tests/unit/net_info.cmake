norvane_test(NAME net_info_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_info_test.cpp
    LIBS norvane_net LABELS unit TIMEOUT 30)
