norvane_test(NAME address_refusal_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/address_refusal_test.cpp
    LIBS norvane_address_search norvane_test_support LABELS unit TIMEOUT 30)
