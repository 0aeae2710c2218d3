# The common part of home-screen plugin objects, and the scheme elements they are handed.
ts_add_test(platform_home_plugin_tests
  ${CMAKE_CURRENT_LIST_DIR}/com/home_plugin_base_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com/scheme_element_test.cpp
  LIBS tsplatform_host)
