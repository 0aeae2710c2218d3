# The device services the installer relies on: named mutexes and the configuration manager.
ts_add_test(platform_installer_tests
  ${CMAKE_CURRENT_LIST_DIR}/device/mutex_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device/provisioning_test.cpp
  LIBS tsplatform_host)
