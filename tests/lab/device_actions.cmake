if(NORVANE_GUI)
    norvane_test(NAME device_call_lab_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_call_lab_test.cpp
        LIBS norvane_app norvane_lab_fixture norvane_test_support_qt norvane_gui_test_main
        LABELS lab TIMEOUT 90)
endif()
