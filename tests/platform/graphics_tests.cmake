# The device's COM runtime, drawing and screen.

# An in-process server module for CoCreateInstance, copied into a test device.
add_library(ts_test_com_server SHARED ${CMAKE_CURRENT_LIST_DIR}/com_test_server.cpp)
target_link_libraries(ts_test_com_server PRIVATE tsplatform_host)

ts_add_test(platform_com_tests com_basics_test.cpp com_create_test.cpp LIBS tsplatform_host)
target_compile_definitions(platform_com_tests
  PRIVATE TS_TEST_COM_SERVER="$<TARGET_FILE:ts_test_com_server>")
add_dependencies(platform_com_tests ts_test_com_server)

# The tests make icons from cairo surfaces of their own and ask pango which families are installed.
pkg_check_modules(TS_GRAPHICS_TEST_CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo)
file(GLOB TS_GRAPHICS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/graphics_*.cpp)
ts_add_test(platform_graphics_tests ${TS_GRAPHICS_TEST_SOURCES}
  LIBS tsplatform_host PkgConfig::TS_GRAPHICS_TEST_CAIRO)
