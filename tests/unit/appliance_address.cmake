norvane_test(NAME appliance_address_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/appliance_address_test.cpp
    LIBS norvane_app_core norvane_fake_toolkit norvane_res norvane_test_support
    LABELS unit TIMEOUT 60)
