# Creates windows: runs on the desktop of scripts/wine-gui (scripts/test-windows).
norvane_test(NAME device_report_list_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_report_list_test.cpp
    LIBS norvane_app_win32
    LABELS wine-gui)
