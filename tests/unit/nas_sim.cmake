# The simulator is built where the lab runs, on Linux.
if(NOT TARGET norvane_nas_sim)
    return()
endif()
norvane_test(NAME nas_sim_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/nas_sim_test.cpp
    LIBS norvane_nas_sim LABELS unit TIMEOUT 30)
# Serves HTTP on loopback in a private network namespace of its own.
norvane_test(NAME nas_sim_pages_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/nas_sim_pages_test.cpp
    LIBS norvane_nas_sim LABELS unit TIMEOUT 60)
