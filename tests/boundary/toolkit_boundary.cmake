# Fails when
#  - a source file of app/ or ximage3/ is compiled with the toolkit's include
#    paths (the platform library must link the toolkit privately);
#  - app/ or ximage3/ includes the library's inside (platform/detail/) or the
#    header meant for tests (platform/testing.h);
#  - a public header of platform/ includes a toolkit header or names a toolkit
#    type (Q followed by a capital, as in QWidget).
# Inputs: COMPILE_COMMANDS (compile_commands.json of a configured build) and
# SOURCE_DIR. Cost: one pass over the compile commands and the checked files.

set(faults "")

file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(checked 0)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(NOT file MATCHES "^${SOURCE_DIR}/(app|ximage3)/")
    continue()
  endif()
  string(JSON command ERROR_VARIABLE no_command GET "${commands}" ${i} command)
  if(no_command)
    string(JSON command GET "${commands}" ${i} arguments)
  endif()
  string(TOLOWER "${command}" command)
  if(command MATCHES "qt6|qt5|qtcore|qtwidgets|qtgui")
    list(APPEND faults "${file} is compiled with the toolkit's include paths")
  endif()
  math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
  list(APPEND faults "no compile command for app/ or ximage3/ in ${COMPILE_COMMANDS}")
endif()

file(GLOB_RECURSE program_files "${SOURCE_DIR}/app/*.cpp" "${SOURCE_DIR}/app/*.h"
                                "${SOURCE_DIR}/ximage3/*.cpp" "${SOURCE_DIR}/ximage3/*.h")
foreach(file IN LISTS program_files)
  file(STRINGS "${file}" inside REGEX "#include [\"<]platform/(detail/|testing\\.h)")
  if(inside)
    list(APPEND faults "${file} includes the library's inside: ${inside}")
  endif()
endforeach()

file(GLOB public_headers "${SOURCE_DIR}/platform/*.h")
list(FILTER public_headers EXCLUDE REGEX "/testing\\.h$")
foreach(file IN LISTS public_headers)
  file(STRINGS "${file}" toolkit REGEX "#include <Q|(^|[^A-Za-z0-9_])Q[A-Z][A-Za-z]+")
  if(toolkit)
    list(APPEND faults "${file} names the toolkit: ${toolkit}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The toolkit leaks out of platform/:\n  ${text}")
endif()
message(STATUS "${checked} compile commands of app/ and ximage3/ and the public headers of platform/ are free of the toolkit")
