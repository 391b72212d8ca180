# The launcher against recording stand-ins: mstsc.exe and explorer.exe
# beside the test (found before the system's), xdg-open first on the PATH
# of the host, which Wine's browser hands URLs to.
norvane_test(NAME win32_launcher_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32_launcher_test.cpp
    LIBS norvane_platform_win32 LABELS unit TIMEOUT 120)
foreach(standin mstsc explorer)
    add_executable(${standin} ${CMAKE_CURRENT_LIST_DIR}/record_arguments.cpp)
    set_target_properties(${standin} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:win32_launcher_test>)
    add_dependencies(win32_launcher_test ${standin})
endforeach()
set(standin_folder ${CMAKE_CURRENT_BINARY_DIR}/launcher-standins)
file(MAKE_DIRECTORY ${standin_folder})
file(WRITE ${standin_folder}/xdg-open "#!/bin/sh\nprintf 'xdg-open %s\\n' \"$*\" >>\"$NORVANE_RECORD\"\n")
file(CHMOD ${standin_folder}/xdg-open PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set_tests_properties(win32_launcher_test PROPERTIES
    ENVIRONMENT NORVANE_RECORD=${CMAKE_CURRENT_BINARY_DIR}/launched.txt
    ENVIRONMENT_MODIFICATION PATH=path_list_prepend:${standin_folder})
