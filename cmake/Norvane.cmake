# norvane_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s])
# One GoogleTest executable; every test of it gets the labels and a time-out.
function(norvane_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 60)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    if(NOT T_LIBS MATCHES "gtest_main|norvane_gui_test_main")
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    endif()
    # Lab tests build virtual networks and measure time: one at a time.
    set(serial FALSE)
    if("lab" IN_LIST T_LABELS)
        set(serial TRUE)
    endif()
    if(CMAKE_CROSSCOMPILING)
        # One test per executable: every start of an emulated program costs.
        add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${NORVANE_EMULATED_ARGS_${T_NAME}})
        set_tests_properties(${T_NAME} PROPERTIES
            LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} RUN_SERIAL ${serial})
        return()
    endif()
    gtest_discover_tests(${T_NAME}
        PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} RUN_SERIAL ${serial}
        DISCOVERY_TIMEOUT 30)
endfunction()

# Includes every *.cmake snippet of the current folder, so that each area
# registers its own tests or benchmarks without editing a shared list.
macro(norvane_include_snippets)
    file(GLOB _snippets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
    list(SORT _snippets)
    foreach(_snippet ${_snippets})
        include(${_snippet})
    endforeach()
endmacro()

# The *.cpp files of the current folder for this platform: files ending in
# _linux.cpp or _windows.cpp are built on their platform only.
function(norvane_folder_sources out)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_linux\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
    endif()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# add_subdirectory for each folder that exists and is built on this platform
# (NORVANE_SKIPPED_FOLDERS, relative to the project).
function(norvane_add_folders)
    foreach(dir ${ARGN})
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt
           AND NOT rel IN_LIST NORVANE_SKIPPED_FOLDERS)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
