norvane_test(NAME ui_language_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_language_test.cpp
    LIBS norvane_l10n LABELS unit TIMEOUT 30)
