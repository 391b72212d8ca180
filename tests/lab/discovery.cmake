# The virtual LAN fixture: scripts/lab plus nas-sim, used by lab tests and
# benchmarks.
add_library(norvane_lab_fixture STATIC
    ${CMAKE_CURRENT_LIST_DIR}/lab_fixture.cpp ${CMAKE_CURRENT_LIST_DIR}/lab_endpoint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/burst_lab.cpp)
target_include_directories(norvane_lab_fixture PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(norvane_lab_fixture PUBLIC norvane_app_rows norvane_protocol norvane_platform)
target_compile_definitions(norvane_lab_fixture PRIVATE
    NORVANE_LAB_SCRIPT="${PROJECT_SOURCE_DIR}/scripts/lab"
    NAS_SIM_PATH="$<TARGET_FILE:nas-sim>"
    NORVANE_FIND_PATH="$<TARGET_FILE:norvane-find>")
add_dependencies(norvane_lab_fixture nas-sim norvane-find)

norvane_test(NAME discovery_lab_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/discovery_lab_test.cpp
    LIBS norvane_lab_fixture
    LABELS lab TIMEOUT 60)
