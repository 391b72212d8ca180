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
# the benchmarks and the Debian packaging.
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
