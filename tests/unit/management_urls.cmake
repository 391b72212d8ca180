norvane_test(NAME management_urls_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/management_urls_test.cpp
    LIBS norvane_app_rows norvane_res norvane_test_support LABELS unit TIMEOUT 30)
