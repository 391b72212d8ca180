# The reader that checks the writer, Debian's libcsv, is there for Linux only.
if(WIN32)
    return()
endif()
find_library(NORVANE_CSV_LIBRARY csv REQUIRED)
norvane_test(NAME csv_writer_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/csv_writer_test.cpp
    LIBS norvane_app_rows norvane_test_support ${NORVANE_CSV_LIBRARY} LABELS unit TIMEOUT 30)
