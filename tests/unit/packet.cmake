norvane_test(NAME packet_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/packet_test.cpp
    LIBS norvane_protocol LABELS unit TIMEOUT 30)
