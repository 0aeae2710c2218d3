# The device's shell, icons, clock and user-interface services.
if(NOT DEFINED TS_ICON_THEME_DIR)
  set(TS_ICON_THEME_DIR /usr/share/icons/Tango)
endif()

# A device program with two icon groups: 7 in 16 and 32 pixels, 9 in 32 pixels only. Its resource
# script lives in the binary folder, beside the icons it names.
ts_make_icon(shell_calculator.ico
  ${TS_ICON_THEME_DIR}/16x16/apps/accessories-calculator.png
  ${TS_ICON_THEME_DIR}/32x32/apps/accessories-calculator.png)
ts_make_icon(shell_editor.ico ${TS_ICON_THEME_DIR}/32x32/apps/accessories-text-editor.png)
set(shell_program_rc ${CMAKE_CURRENT_BINARY_DIR}/shell_test_program.rc)
file(CONFIGURE OUTPUT ${shell_program_rc} CONTENT "7 ICON \"shell_calculator.ico\"\n9 ICON \"shell_editor.ico\"\n")
add_library(shell_test_program SHARED)
ts_add_resources(shell_test_program ${shell_program_rc}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/shell_calculator.ico ${CMAKE_CURRENT_BINARY_DIR}/shell_editor.ico)

ts_add_test(platform_shell_tests
  device/clock_test.cpp
  dialogs/ui_message_box_test.cpp
  dialogs/ui_wait_cursor_test.cpp
  graphics/icons_test.cpp
  shell/shell_execute_test.cpp
  shell/shell_exit_test.cpp
  shell/shell_icons_test.cpp
  shell/shell_names_test.cpp
  shell/shell_shortcut_test.cpp
  LIBS tsplatform_host)
add_dependencies(platform_shell_tests shell_test_program)
target_compile_definitions(platform_shell_tests PRIVATE
  TS_ICON_THEME_DIR="${TS_ICON_THEME_DIR}"
  TS_TEST_PROGRAM_MODULE="$<TARGET_FILE:shell_test_program>")
