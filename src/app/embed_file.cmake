# Writes a C++ source that holds a file's bytes (cmake -P, run by the build):
#   -DINPUT=<file> -DOUTPUT=<.cpp> -DNAME=<identifier in namespace vorlix>
# It defines `const unsigned char NAME[]` and `const std::size_t NAME_size`.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes (32 hex digits) a line.
string(REPEAT "[0-9a-f]" 32 line)
string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}.new
  "// Written by the build from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n\n"
  "namespace vorlix {\n\n"
  "extern const unsigned char ${NAME}[];\n"
  "extern const std::size_t ${NAME}_size;\n"
  "const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
  "const std::size_t ${NAME}_size = ${size};\n\n"
  "}  // namespace vorlix\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
