norvane_test(NAME ws2_base_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ws2_base_test.cpp ${CMAKE_CURRENT_LIST_DIR}/discovery_udp_peer.cpp
    LIBS norvane_net LABELS unit TIMEOUT 30)
norvane_test(NAME discovery_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/discovery_test.cpp ${CMAKE_CURRENT_LIST_DIR}/discovery_udp_peer.cpp
    LIBS norvane_protocol LABELS unit TIMEOUT 30)
norvane_test(NAME poll_loop_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/poll_loop_test.cpp ${CMAKE_CURRENT_LIST_DIR}/discovery_udp_peer.cpp
    LIBS norvane_platform LABELS unit TIMEOUT 30)
norvane_test(NAME local_interfaces_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/local_interfaces_test.cpp
    LIBS norvane_net LABELS unit TIMEOUT 30)
