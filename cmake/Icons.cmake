# ts_make_icon(<out.ico> <png16> <png32>)
# Packs PNG images into an .ico file for the ICON statements of resource scripts. A relative
# output lands in the current binary folder.
function(ts_make_icon out)
  if(NOT TARGET tsmkico)
    add_executable(tsmkico ${PROJECT_SOURCE_DIR}/cmake/tools/mkico.cpp)
  endif()
  if(NOT IS_ABSOLUTE ${out})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${out})
  endif()
  get_filename_component(name ${out} NAME)
  add_custom_command(
    OUTPUT ${out}
    COMMAND tsmkico ${out} ${ARGN}
    DEPENDS tsmkico ${ARGN}
    COMMENT "Packing icon ${name}"
    VERBATIM)
endfunction()
