# Needs root: builds its own lab (tests/lab/echo_probe_lab.h).
add_executable(echo_probe_bench ${CMAKE_CURRENT_LIST_DIR}/echo_probe_bench.cpp)
target_link_libraries(echo_probe_bench PRIVATE norvane_address_search norvane_echo_lab)
