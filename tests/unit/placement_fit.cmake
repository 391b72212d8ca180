norvane_test(NAME placement_fit_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/placement_fit_test.cpp
    LIBS norvane_app_core LABELS unit TIMEOUT 60)
