# Needs root: builds its own lab with two SMB servers and a silent address.
if(NORVANE_GUI)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(BENCH_SMBCLIENT REQUIRED IMPORTED_TARGET smbclient)
    add_executable(share_probe_bench ${CMAKE_CURRENT_LIST_DIR}/share_probe_bench.cpp)
    target_link_libraries(share_probe_bench PRIVATE norvane_actions_qt norvane_smb_lab
        PkgConfig::BENCH_SMBCLIENT)
endif()
