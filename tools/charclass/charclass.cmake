# The character-class table of the runtime's strings, generated from Debian's unicode-data package.
# The generator is a Python script, not a tool program: tool programs link every library, and the
# runtime library is built from this output.
set(KQ_UNICODE_DATA "/usr/share/unicode/UnicodeData.txt" CACHE FILEPATH "UnicodeData.txt")
if(NOT EXISTS "${KQ_UNICODE_DATA}")
  message(FATAL_ERROR "${KQ_UNICODE_DATA} is missing: install the unicode-data package (scripts/deps.sh)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_kq_charclass_out "${PROJECT_BINARY_DIR}/generated/runtime/char_class_table.cpp")
add_custom_command(
  OUTPUT "${_kq_charclass_out}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/generated/runtime"
  COMMAND Python3::Interpreter "${CMAKE_CURRENT_LIST_DIR}/gen_char_class_table.py"
          "${KQ_UNICODE_DATA}" "${_kq_charclass_out}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/gen_char_class_table.py" "${KQ_UNICODE_DATA}"
  COMMENT "Generating the character-class table from ${KQ_UNICODE_DATA}"
  VERBATIM)
target_sources(kq_runtime PRIVATE "${_kq_charclass_out}")
