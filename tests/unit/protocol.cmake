norvane_test(NAME packet_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/packet_test.cpp
    LIBS norvane_protocol LABELS unit TIMEOUT 30)
norvane_test(NAME device_record_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_record_test.cpp ${CMAKE_CURRENT_LIST_DIR}/record_builder.cpp
    LIBS norvane_protocol LABELS unit TIMEOUT 30)
norvane_test(NAME device_rows_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_rows_test.cpp ${CMAKE_CURRENT_LIST_DIR}/record_builder.cpp
    LIBS norvane_app_rows LABELS unit TIMEOUT 30)
