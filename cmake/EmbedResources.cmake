# Turns a .res file into a C++ source defining TsResourceData and TsResourceSize.
include(${CMAKE_CURRENT_LIST_DIR}/ByteArray.cmake)
ts_read_bytes(${INPUT} bytes size)
file(WRITE ${OUTPUT}
  "#include <cstdint>\n"
  "extern \"C\" __attribute__((visibility(\"default\"))) const unsigned char TsResourceData[] = {\n${bytes}};\n"
  "extern \"C\" __attribute__((visibility(\"default\"))) const uint32_t TsResourceSize = ${size};\n")
