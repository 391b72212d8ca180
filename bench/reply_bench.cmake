find_package(benchmark REQUIRED)
add_executable(reply_bench ${CMAKE_CURRENT_LIST_DIR}/reply_bench.cpp)
target_link_libraries(reply_bench PRIVATE norvane_app_rows benchmark::benchmark benchmark::benchmark_main)
