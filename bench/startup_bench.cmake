# Start-up of the window against a bare Qt dialog, on an Xvfb display of its own.
if(NORVANE_GUI)
    add_executable(startup_baseline ${CMAKE_CURRENT_LIST_DIR}/startup_baseline.cpp
        ${PROJECT_SOURCE_DIR}/app/qt/screenshot_hook.cpp)
    target_include_directories(startup_baseline PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(startup_baseline PRIVATE Qt6::Widgets)
    add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
    target_compile_definitions(startup_bench PRIVATE
        NORVANE_EXECUTABLE="$<TARGET_FILE:norvane>"
        BASELINE_EXECUTABLE="$<TARGET_FILE:startup_baseline>")
    add_dependencies(startup_bench norvane startup_baseline)
endif()
