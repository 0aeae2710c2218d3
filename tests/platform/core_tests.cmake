# The device's core services: device folder, paths, files, registry, modules, text and streams.

# A device module that the module tests copy into a device and load.
add_library(platform_probe_module SHARED ${CMAKE_CURRENT_LIST_DIR}/modules/probe_module.cpp)
target_link_libraries(platform_probe_module PRIVATE tsplatform_host)
ts_add_resources(platform_probe_module ${CMAKE_CURRENT_LIST_DIR}/modules/probe_module.rc
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/modules/probe_module_ids.h)

ts_add_test(platform_core_tests
  ${CMAKE_CURRENT_LIST_DIR}/com/streams_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device/device_boundary_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device/device_owner_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device/device_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/free_space_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modules/modules_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry/registry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text/text_test.cpp
  LIBS tsplatform_host)
add_dependencies(platform_core_tests platform_probe_module)
# The module tests also read a module as data, which only the platform's shell does.
target_include_directories(platform_core_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/src)
target_compile_definitions(platform_core_tests PRIVATE
  TS_PROBE_MODULE="$<TARGET_FILE:platform_probe_module>")
