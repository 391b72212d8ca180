add_library(norvane_echo_lab STATIC ${CMAKE_CURRENT_LIST_DIR}/echo_probe_lab.cpp)
target_include_directories(norvane_echo_lab PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(norvane_echo_lab PRIVATE NORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

norvane_test(NAME echo_probe_lab_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/echo_probe_test.cpp
    LIBS norvane_net norvane_echo_lab LABELS lab TIMEOUT 120)
