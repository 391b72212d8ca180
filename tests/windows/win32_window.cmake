# Shows windows: runs on the desktop of scripts/wine-gui (scripts/test-windows).
norvane_test(NAME win32_window_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32_window_test.cpp
    LIBS norvane_platform_win32 norvane_l10n norvane_win32_resources norvane_win32_icon
    LABELS wine-gui TIMEOUT 120)
