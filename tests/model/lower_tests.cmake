# The lower configuration model: list, record pool, string utilities, placeholders, XML layer,
# stream framing.
ts_add_test(model_list_test list_test.cpp LIBS tsmodel)
ts_add_test(model_slot_pool_test slot_pool_test.cpp LIBS tsmodel)
ts_add_test(model_strings_test strings_test.cpp LIBS tsmodel)
ts_add_test(model_placeholders_test placeholders_test.cpp LIBS tsmodel)
ts_add_test(model_xml_test xml_test.cpp LIBS tsmodel)
ts_add_test(model_xml_dom_test xml_dom_test.cpp LIBS tsmodel)
ts_add_test(model_persistent_test persistent_test.cpp LIBS tsmodel)
ts_add_test(model_xml_chars_test xml_chars_test.cpp LIBS tsmodel)
