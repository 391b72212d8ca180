norvane_test(NAME ws2_base_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ws2_base_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ws2_base_$<IF:$<PLATFORM_ID:Windows>,windows,linux>_test.cpp
    LIBS norvane_net norvane_test_support LABELS unit TIMEOUT 30)
