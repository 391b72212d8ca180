# What only the Windows build has: the system's own network snapshot, and
# the echo request's cancel through IP Helper.
if(NOT WIN32)
    return()
endif()
norvane_test(NAME net_info_system_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_info_system_windows_test.cpp
    LIBS norvane_net LABELS unit TIMEOUT 30)
norvane_test(NAME echo_cancel_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/echo_cancel_windows_test.cpp
    LIBS norvane_net LABELS unit TIMEOUT 30)
