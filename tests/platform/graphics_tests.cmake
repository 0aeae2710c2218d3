# The device's COM runtime, drawing and screen.

# An in-process server module for CoCreateInstance, copied into a test device.
add_library(ts_test_com_server SHARED ${CMAKE_CURRENT_LIST_DIR}/com/com_test_server.cpp)
target_link_libraries(ts_test_com_server PRIVATE tsplatform_host)

ts_add_test(platform_com_tests com/com_basics_test.cpp com/com_create_test.cpp LIBS tsplatform_host)
target_compile_definitions(platform_com_tests
  PRIVATE TS_TEST_COM_SERVER="$<TARGET_FILE:ts_test_com_server>")
add_dependencies(platform_com_tests ts_test_com_server)

# The tests make icons from cairo surfaces of their own and ask pango which families are installed.
pkg_check_modules(TS_GRAPHICS_TEST_CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo)
ts_add_test(platform_graphics_tests
  graphics/graphics_context_test.cpp
  graphics/graphics_icon_test.cpp
  graphics/graphics_leak_suppressions.cpp
  graphics/graphics_screen_test.cpp
  graphics/graphics_text_test.cpp
  LIBS tsplatform_host PkgConfig::TS_GRAPHICS_TEST_CAIRO)
