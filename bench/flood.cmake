# Need root: build their own lab with a flooding host and three appliances.
add_executable(flood ${CMAKE_CURRENT_LIST_DIR}/flood.cpp ${CMAKE_CURRENT_LIST_DIR}/flood_host.cpp)
target_link_libraries(flood PRIVATE norvane_lab_fixture)
if(NORVANE_GUI)
    add_executable(window_flood ${CMAKE_CURRENT_LIST_DIR}/window_flood.cpp
        ${CMAKE_CURRENT_LIST_DIR}/flood_host.cpp)
    target_link_libraries(window_flood PRIVATE norvane_app norvane_lab_fixture
        norvane_test_support_qt)
endif()
