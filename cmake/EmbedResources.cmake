# Turns a .res file into a C++ source defining TsResourceData and TsResourceSize.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
  "#include <cstdint>\n"
  "extern \"C\" __attribute__((visibility(\"default\"))) const unsigned char TsResourceData[] = {\n${bytes}0};\n"
  "extern \"C\" __attribute__((visibility(\"default\"))) const uint32_t TsResourceSize = ${size};\n")
