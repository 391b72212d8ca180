# A desktop of recording programs, for the device actions' window and lab tests.
add_library(norvane_fake_desktop STATIC ${CMAKE_CURRENT_LIST_DIR}/fake_desktop.cpp)
target_include_directories(norvane_fake_desktop PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(norvane_fake_desktop PUBLIC Qt6::Test)

norvane_test(NAME actions_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/manage_menu_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/device_actions_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/share_access_test.cpp
    LIBS norvane_app norvane_res norvane_fake_desktop norvane_test_support_qt
         norvane_gui_test_main
    LABELS gui TIMEOUT 120)
