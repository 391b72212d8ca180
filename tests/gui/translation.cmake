norvane_test(NAME translation_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/translation_test.cpp
    LIBS norvane_app norvane_l10n norvane_test_support norvane_test_support_qt
        norvane_gui_test_main
    LABELS gui TIMEOUT 120)
