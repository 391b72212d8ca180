# Start-up of Windows programs under Wine, on the desktop of scripts/wine-gui
# (scripts/bench-windows).
add_executable(wine_startup_bench ${CMAKE_CURRENT_LIST_DIR}/wine_startup_bench.cpp)
