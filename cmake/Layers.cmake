# The layer table: the folders that the code of each folder may include, besides the standard
# library and the platform/ headers that come with the platform target it links. Every include
# names its folder from the project root ("model/list.h"), so a target that saw the root could
# include any folder; instead each target compiles against a folder of its own in the build tree
# that links only the folders of its rows, and an include outside them names no file.
# tests/layering reads the same rows from layers.json and checks every include of every source.
set(TS_LAYER_ROWS contract model engine ui settings plugin installer emulator emulator/workbench
                  emulator/stock)
set(TS_LAYER_contract "")
set(TS_LAYER_model model)
set(TS_LAYER_engine engine model)
set(TS_LAYER_ui ui model)
set(TS_LAYER_settings settings engine ui model)
set(TS_LAYER_plugin plugin engine ui settings model contract)
set(TS_LAYER_installer installer ui model contract)
set(TS_LAYER_emulator emulator contract)
# The workbench checks an uploaded file with the band's own loader.
set(TS_LAYER_emulator/workbench emulator contract model)
# The stock programs are device modules: they see nothing of the emulator that installs them.
set(TS_LAYER_emulator/stock emulator/stock)

set(json "")
foreach(row ${TS_LAYER_ROWS})
  list(TRANSFORM TS_LAYER_${row} PREPEND "\"" OUTPUT_VARIABLE quoted)
  list(TRANSFORM quoted APPEND "\"")
  list(JOIN quoted ", " folders)
  string(APPEND json "  \"${row}\": [${folders}],\n")
endforeach()
string(REGEX REPLACE ",\n$" "\n" json "${json}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layers.json CONTENT "{\n${json}}\n")

# ts_layer(<target> <row>...): the target compiles against the folders of its rows only.
function(ts_layer target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  set(folders)
  foreach(row ${ARGN})
    list(APPEND folders ${TS_LAYER_${row}})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  # A link that a changed row no longer holds goes; only links are removed, never what they name.
  file(GLOB_RECURSE links LIST_DIRECTORIES true ${root}/*)
  foreach(link ${links})
    file(RELATIVE_PATH folder ${root} ${link})
    if(IS_SYMLINK ${link} AND NOT folder IN_LIST folders)
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(folder ${folders})
    if(NOT IS_SYMLINK ${root}/${folder})
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()
