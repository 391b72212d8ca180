# Needs root: builds its own lab with a flooding host and three appliances.
add_executable(find_flood ${CMAKE_CURRENT_LIST_DIR}/find_flood.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flood_host.cpp)
target_link_libraries(find_flood PRIVATE norvane_lab_fixture)
add_dependencies(find_flood norvane-find)
