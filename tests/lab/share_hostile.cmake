if(NORVANE_GUI)
    # Servers on port 445 that never let a client finish, and the share
    # test's waits against them: a binary of its own, since the SMB thread
    # stays in the namespace it started in.
    add_library(norvane_hostile_smb STATIC ${CMAKE_CURRENT_LIST_DIR}/hostile_smb.cpp)
    target_link_libraries(norvane_hostile_smb PUBLIC norvane_lab_fixture Threads::Threads)
    norvane_test(NAME share_hostile_lab_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/share_hostile_lab_test.cpp
        LIBS norvane_app norvane_smb_lab norvane_hostile_smb norvane_test_support_qt
             norvane_gui_test_main
        LABELS lab TIMEOUT 180)
endif()
