norvane_test(NAME win32_platform_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32_platform_test.cpp
    LIBS norvane_platform_win32 norvane_l10n norvane_version norvane_win32_resources
    LABELS unit TIMEOUT 60)
# Its version resource, read from the file.
target_compile_definitions(win32_platform_test PRIVATE
    FINDER_EXECUTABLE="$<TARGET_FILE:norvane-find>")
target_link_libraries(win32_platform_test PRIVATE version)
add_dependencies(win32_platform_test norvane-find)
