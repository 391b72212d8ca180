# Needs root: builds its own lab of N simulated appliances.
add_executable(discovery_burst ${CMAKE_CURRENT_LIST_DIR}/discovery_burst.cpp)
target_link_libraries(discovery_burst PRIVATE norvane_lab_fixture norvane_find_core)
