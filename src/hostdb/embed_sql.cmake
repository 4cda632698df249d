# Writes the host database scripts into a C++ source as raw string literals.
# A delimiter that cannot occur in SQL keeps the text byte for byte.
file(READ ${SCHEMA} _schema)
file(READ ${DEMO} _demo)
set(_delim "cob_sql_end")
foreach(_text IN ITEMS "${_schema}" "${_demo}")
  string(FIND "${_text}" ")${_delim}" _pos)
  if(NOT _pos EQUAL -1)
    message(FATAL_ERROR "an SQL script contains the raw string delimiter")
  endif()
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from src/hostdb/schema.sql and demo_data.sql; do not edit.\n"
"namespace cob::hostdb::scripts {\n"
"extern const char* const schema;\n"
"extern const char* const demoData;\n"
"const char* const schema = R\"${_delim}(${_schema})${_delim}\";\n"
"const char* const demoData = R\"${_delim}(${_demo})${_delim}\";\n"
"}  // namespace cob::hostdb::scripts\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
