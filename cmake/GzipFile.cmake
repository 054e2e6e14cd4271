# Installs a file gzip'd as Debian wants it: -9, and -n so that no name or
# time goes into the file and the same input always gives the same bytes.
# velloran_install_gzipped(SOURCE DESTINATION [RENAME NAME]) installs
# DESTINATION/<name of SOURCE, or NAME>.gz.
function(velloran_install_gzipped Source Destination)
  cmake_parse_arguments(ARG "" "RENAME" "" ${ARGN})
  get_filename_component(name ${Source} NAME)
  if(ARG_RENAME)
    set(name ${ARG_RENAME})
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/gzipped
    COMMAND sh -c [[gzip -9n -c "$1" >"$2"]] sh ${Source} ${output}
    DEPENDS ${Source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${output})
  install(FILES ${output} DESTINATION ${Destination})
endfunction()
