# The Wine lab test's hands and eyes on Norvane.exe (window_lab.sh).
add_executable(window_probe ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)
target_link_libraries(window_probe PRIVATE comctl32)
