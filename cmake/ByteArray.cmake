# ts_read_bytes(<file> <bytes variable> <size variable>): the file's bytes as the items of a C++
# array ("0x3c,0x68,...0"), with one 0 after them so that an empty file makes a valid array too,
# and its size without that 0. The embedding scripts share it, so that a module's resources and
# the web page's files are compiled in alike.
function(ts_read_bytes file bytes_variable size_variable)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  set(${bytes_variable} "${bytes}0" PARENT_SCOPE)
  set(${size_variable} ${size} PARENT_SCOPE)
endfunction()
