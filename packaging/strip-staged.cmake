# CPack pre-build script: strips the staged program as Debian's own tools do,
# dropping the compiler's .comment and .note sections as well as symbols that
# nothing links against. Runs after CPack installed into its staging folder.
find_program(_varnello_strip NAMES strip REQUIRED)
file(GLOB_RECURSE _varnello_programs LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/varnello")
if(NOT _varnello_programs)
  message(FATAL_ERROR "no staged bin/varnello below ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(_program IN LISTS _varnello_programs)
  execute_process(COMMAND "${_varnello_strip}" --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${_program}"
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "strip failed on ${_program}")
  endif()
endforeach()
