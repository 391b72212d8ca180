norvane_test(NAME free_address_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/free_address_test.cpp
    LIBS norvane_address_search norvane_res norvane_test_support LABELS unit TIMEOUT 60)
