# Read back by Debian's libcsv, which is there for Linux only.
if(WIN32)
    return()
endif()
find_library(NORVANE_CSV_LIBRARY csv REQUIRED)
norvane_test(NAME norvane_find_csv_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/norvane_find_csv_test.cpp
    LIBS norvane_find_core norvane_test_support ${NORVANE_CSV_LIBRARY} LABELS unit TIMEOUT 30)
