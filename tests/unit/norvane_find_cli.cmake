# Runs the built finder; the test makes its own private network namespace,
# which only Linux has.
if(WIN32)
    return()
endif()
norvane_test(NAME norvane_find_cli_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/norvane_find_cli_test.cpp
    LABELS unit TIMEOUT 60)
target_compile_definitions(norvane_find_cli_test PRIVATE
    NORVANE_FIND_PATH="$<TARGET_FILE:norvane-find>")
add_dependencies(norvane_find_cli_test norvane-find)
