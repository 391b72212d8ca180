# norvane/version.h: the project's version for every program's --version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
    ${PROJECT_BINARY_DIR}/generated/norvane/version.h @ONLY)
add_library(norvane_version INTERFACE)
target_include_directories(norvane_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
