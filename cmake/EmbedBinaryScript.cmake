# Script mode: writes OUTPUT, a C++ source defining SYMBOL (the bytes of INPUT) and
# SYMBOLSize (their count). Called by corvane_embed_binary.

file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Twenty bytes a line keeps the generated source readable and the compiler's lines short.
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}
    "// Generated from ${INPUT}; do not edit.\n"
    "#include <cstddef>\n\n"
    "extern const unsigned char ${SYMBOL}[];\n"
    "extern const size_t ${SYMBOL}Size;\n\n"
    "const unsigned char ${SYMBOL}[] = {\n    ${bytes}\n};\n"
    "const size_t ${SYMBOL}Size = ${size};\n")
