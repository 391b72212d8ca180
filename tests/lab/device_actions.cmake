if(NORVANE_GUI)
    norvane_test(NAME device_call_lab_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_call_lab_test.cpp
        LIBS norvane_app norvane_lab_fixture norvane_test_support_qt norvane_gui_test_main
        LABELS lab TIMEOUT 90)
    # SMB servers in lab namespaces, for the share tests and benchmark.
    add_library(norvane_smb_lab STATIC ${CMAKE_CURRENT_LIST_DIR}/smb_server.cpp)
    target_link_libraries(norvane_smb_lab PUBLIC norvane_lab_fixture norvane_actions_qt)
    # One test binary per lab of SMB servers: the SMB thread stays in the
    # network namespace it started in.
    norvane_test(NAME share_lab_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/share_lab_test.cpp
        LIBS norvane_app norvane_smb_lab norvane_fake_desktop norvane_test_support_qt
             norvane_gui_test_main
        LABELS lab TIMEOUT 180)
    target_include_directories(share_lab_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/gui)
endif()
