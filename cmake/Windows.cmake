# The Windows build: the Qt-free core, its unit tests and norvane-find.
# GoogleTest comes from Debian's sources, built with the cross compiler.
set(NORVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# Its own warnings are not ours to fix.
get_directory_property(_norvane_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${NORVANE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${_norvane_compile_options}")

# Windows 7 interfaces (WSAPoll, GetAdaptersAddresses, inet_ntop); no window
# system headers beyond what is used, and no min and max macros.
add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)

# Linux only: the appliance simulator, the lab tests (network namespaces),
# the benchmarks (but for their bare Win32 programs, bench/win32) and the
# Debian packaging.
set(NORVANE_SKIPPED_FOLDERS bench dist tools/nas_sim tests/lab)
set(NORVANE_GUI OFF CACHE BOOL "" FORCE)

# The JSON library is header-only: its folder alone, not the host's headers.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/host-headers/nlohmann SYMBOLIC)
include_directories(SYSTEM ${CMAKE_BINARY_DIR}/host-headers)

# Under Wine every receive is a round trip to its server: a burst of 2000
# replies overflows a stock-sized receive buffer now and then, and the
# socket library counts no drops. The Linux build runs that case.
set(NORVANE_EMULATED_ARGS_discovery_test --gtest_filter=-DiscoveryBurstTest.*)

# Resources (res/win32): UTF-8 files, compiled by the toolchain's windres.
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} --codepage=65001")

# norvane_version_resource(TARGET FILE_NAME DESCRIPTION): the version
# resource and the icon of a program, from the build description.
function(norvane_version_resource target file_name description)
    set(NORVANE_RC_NAME ${target})
    set(NORVANE_RC_FILENAME ${file_name})
    set(NORVANE_RC_DESCRIPTION ${description})
    set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
        ${PROJECT_VERSION_TWEAK})
    list(TRANSFORM parts REPLACE "^$" "0")
    list(LENGTH parts count)
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(JOIN parts "," NORVANE_RC_VERSION)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/res/win32/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    target_link_libraries(${target} PRIVATE norvane_win32_icon)
endfunction()
