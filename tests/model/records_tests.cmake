# The configuration model's records: shortcut records, groups and group sets, colours, the registry
# store, the configuration file and the shared home data.
ts_add_test(model_records_tests
  shortcut_info_test.cpp
  tab_set_test.cpp
  config_file_test.cpp
  file_text_test.cpp
  home_color_test.cpp
  home_registry_test.cpp
  home_data_test.cpp
  $<TARGET_OBJECTS:tsplugin_resources>
  LIBS tsmodel)
