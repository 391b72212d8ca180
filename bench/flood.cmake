# Needs root: builds its own lab with a flooding host and three appliances.
add_executable(flood ${CMAKE_CURRENT_LIST_DIR}/flood.cpp)
target_link_libraries(flood PRIVATE norvane_lab_fixture)
