# velmo_embed_files(<target> NAME <name> NAMESPACE <ns> FILES <file>...)
#
# Embeds files into <target> at build time. Generates
# ${PROJECT_BINARY_DIR}/generated/embedded/<name>.h, which declares, in
# namespace <ns>, one `std::string_view` per file named after the file
# (C identifier of the file name, prefixed with "k_"), e.g. bridge.js ->
# k_bridge_js.
# The bytes are exact (binary-safe); a NUL is appended after each file so the
# data can also be read as a C string.
set(VELMO_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/velmo_embed_generate.cmake")

function(velmo_embed_files target)
  cmake_parse_arguments(ARG "" "NAME;NAMESPACE" "FILES" ${ARGN})
  set(out_dir "${PROJECT_BINARY_DIR}/generated/embedded")
  set(header "${out_dir}/${ARG_NAME}.h")
  set(source "${out_dir}/${ARG_NAME}.cpp")
  set(absolute_files)
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(abs "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND absolute_files "${abs}")
  endforeach()
  string(REPLACE ";" "|" file_arg "${absolute_files}")
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND "${CMAKE_COMMAND}" "-DHEADER=${header}" "-DSOURCE=${source}"
            "-DNAMESPACE=${ARG_NAMESPACE}" "-DNAME=${ARG_NAME}" "-DFILES=${file_arg}"
            -P "${VELMO_EMBED_SCRIPT}"
    DEPENDS ${absolute_files} "${VELMO_EMBED_SCRIPT}"
    COMMENT "Embedding ${ARG_NAME}"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}" "${header}")
  target_include_directories(${target} PUBLIC "${PROJECT_BINARY_DIR}/generated")
endfunction()
