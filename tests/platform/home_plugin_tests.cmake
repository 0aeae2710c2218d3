# The common part of home-screen plugin objects.
ts_add_test(platform_home_plugin_tests
  ${CMAKE_CURRENT_LIST_DIR}/home_plugin_base_test.cpp
  LIBS tsplatform_host)
