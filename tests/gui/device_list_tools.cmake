find_library(NORVANE_CSV_LIBRARY csv REQUIRED)
norvane_test(NAME device_list_tools_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_list_tools_test.cpp
    LIBS norvane_list_tools norvane_test_support norvane_test_support_qt norvane_gui_test_main ${NORVANE_CSV_LIBRARY}
    LABELS gui TIMEOUT 60)
