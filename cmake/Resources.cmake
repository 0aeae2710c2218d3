# ts_add_resources(<target> <script.rc> [DEPENDS files...])
# Compiles a resource script with windres into .res data and links it into the target as the
# TsResourceData / TsResourceSize symbols that the platform's module loader reads. A script finds
# the headers it includes beside it, in the binary folder, or by their path from the project root.
find_program(TS_WINDRES x86_64-w64-mingw32-windres REQUIRED)
find_program(TS_CPP cpp REQUIRED)

function(ts_add_resources target script)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(name ${script} NAME_WE)
  get_filename_component(dir ${script} DIRECTORY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
  set(src ${CMAKE_CURRENT_BINARY_DIR}/${name}_res.cpp)
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${TS_WINDRES} --preprocessor=${TS_CPP} --preprocessor-arg=-P -c 65001
            -I ${dir} -I ${CMAKE_CURRENT_BINARY_DIR} -I ${PROJECT_SOURCE_DIR} -O res -i ${script} -o ${res}
    DEPENDS ${script} ${ARG_DEPENDS}
    WORKING_DIRECTORY ${dir}
    COMMENT "Compiling resources ${name}.rc"
    VERBATIM)
  add_custom_command(
    OUTPUT ${src}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${res} -DOUTPUT=${src} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${res} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
            ${PROJECT_SOURCE_DIR}/cmake/ByteArray.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${src})
endfunction()
