# The window's command line, read before the toolkit starts; the built
# window answers it without a display.
if(NOT TARGET norvane)
    return()
endif()
norvane_test(NAME command_line_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
    LIBS norvane_command_line LABELS unit TIMEOUT 60)
target_compile_definitions(command_line_test PRIVATE NORVANE_PATH="$<TARGET_FILE:norvane>"
    NORVANE_VERSION_TEXT="norvane ${PROJECT_VERSION}\\n")
add_dependencies(command_line_test norvane)
