norvane_test(NAME local_interfaces_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/local_interfaces_test.cpp
    LIBS norvane_net LABELS unit TIMEOUT 30)
