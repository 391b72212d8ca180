norvane_test(NAME list_sort_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_sort_test.cpp
    LIBS norvane_app_rows LABELS unit TIMEOUT 30)
