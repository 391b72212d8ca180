# A burst of replies to a Windows receiver under Wine. Needs root: builds its
# own lab (scripts/bench-windows).
add_executable(wine_burst_bench ${CMAKE_CURRENT_LIST_DIR}/wine_burst_bench.cpp)
target_link_libraries(wine_burst_bench PRIVATE norvane_lab_fixture)
target_compile_definitions(wine_burst_bench PRIVATE
    WINE_DESKTOP="${PROJECT_SOURCE_DIR}/scripts/wine-gui")
