# The device services the installer relies on: named mutexes and the configuration manager.
ts_add_test(platform_installer_tests
  ${CMAKE_CURRENT_LIST_DIR}/mutex_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/provisioning_tests.cpp
  LIBS tsplatform_host)
