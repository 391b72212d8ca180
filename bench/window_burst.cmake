# Needs root: builds its own lab of 1000 simulated appliances.
if(NORVANE_GUI)
    add_executable(window_burst ${CMAKE_CURRENT_LIST_DIR}/window_burst.cpp)
    target_link_libraries(window_burst PRIVATE norvane_app norvane_lab_fixture norvane_test_support_qt)
endif()
