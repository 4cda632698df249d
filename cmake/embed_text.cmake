# Writes a text file into a C++ source as one raw string literal
# (-DINPUT, -DOUTPUT, -DNAMESPACE, -DSYMBOL). The delimiter cannot occur in SQL.
file(READ ${INPUT} _text)
set(_delim "cob_text_end")
string(FIND "${_text}" ")${_delim}" _pos)
if(NOT _pos EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw string delimiter")
endif()
get_filename_component(_name ${INPUT} NAME)
file(WRITE ${OUTPUT}.tmp
"// Generated from ${_name}; do not edit.\n"
"namespace ${NAMESPACE} {\n"
"extern const char* const ${SYMBOL};\n"
"const char* const ${SYMBOL} = R\"${_delim}(${_text})${_delim}\";\n"
"}  // namespace ${NAMESPACE}\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
