# The device's windows: window manager, dialogs from templates, controls, soft-key bars, menus,
# message boxes, painting and the description of the screen.
file(GLOB TS_WINDOW_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/window_*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_*.cpp)
ts_add_test(platform_window_tests ${TS_WINDOW_TEST_SOURCES}
  LIBS tsplatform_host nlohmann_json::nlohmann_json)
# The tests' module resources are linked into the test program and registered as a module.
ts_add_resources(platform_window_tests ${CMAKE_CURRENT_LIST_DIR}/window_test_module.rc
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/window_test_ids.h)
