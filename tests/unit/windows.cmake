# What only the Windows build has: the system's own network snapshot.
if(NOT WIN32)
    return()
endif()
norvane_test(NAME net_info_system_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_info_system_windows_test.cpp
    LIBS norvane_net LABELS unit TIMEOUT 30)
