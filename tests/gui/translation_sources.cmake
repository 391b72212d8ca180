norvane_test(NAME translation_sources_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/translation_sources_test.cpp
    LIBS Qt6::Core LABELS gui TIMEOUT 60)
target_compile_definitions(translation_sources_test PRIVATE
    NORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
