# The device's windows: window manager, dialogs from templates, controls, soft-key bars, menus,
# message boxes, painting and the description of the screen.
ts_add_test(platform_window_tests
  controls/control_listview_test.cpp
  dialogs/dialog_box_test.cpp
  dialogs/dialog_softkey_menu_test.cpp
  dialogs/dialog_template_test.cpp
  windows/window_handle_test.cpp
  windows/window_input_test.cpp
  windows/window_message_box_test.cpp
  windows/window_paint_test.cpp
  windows/window_programs_test.cpp
  windows/window_state_test.cpp
  windows/window_tree_test.cpp
  LIBS tsplatform_host nlohmann_json::nlohmann_json)
# The tests' module resources are linked into the test program and registered as a module.
ts_add_resources(platform_window_tests ${CMAKE_CURRENT_LIST_DIR}/windows/window_test_module.rc
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/windows/window_test_ids.h)
