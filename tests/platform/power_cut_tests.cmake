# Power cuts and I/O errors in the device's file writes, through the platform's write calls.
ts_add_test(platform_power_cut_test ${CMAKE_CURRENT_LIST_DIR}/files/power_cut_test.cpp LIBS tsplatform_host)
target_include_directories(platform_power_cut_test PRIVATE ${PROJECT_SOURCE_DIR}/platform/src)
