# Runs inside cmake_install.cmake, so the install prefix is the one in force
# at install time (cmake --install --prefix, CPack's packaging prefix), not the
# configure-time one. Writes files whose text names absolute installed paths.
#
# Inputs, set by the install rules before this file is included:
#   VARNELLO_BINDIR, VARNELLO_PALETTE_SUBDIR  relative to the prefix, or absolute
#   VARNELLO_VERSION

function(varnello_full_path out dir)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  cmake_path(NORMAL_PATH dir)
  string(REGEX REPLACE "(.)/$" "\\1" dir "${dir}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

varnello_full_path(_varnello_bindir "${VARNELLO_BINDIR}")
varnello_full_path(VARNELLO_PALETTE_DIR "${VARNELLO_PALETTE_SUBDIR}")
set(_varnello_program "${_varnello_bindir}/varnello")

# A desktop entry cannot carry every path: escapes inside Exec are two levels
# deep and '%' starts a field code. Refuse the few characters that would need
# them rather than write an entry that starts something else.
foreach(_path IN ITEMS "${_varnello_program}" "${VARNELLO_PALETTE_DIR}")
  if(_path MATCHES "[\"`$%\\\\\n\r\t]")
    message(FATAL_ERROR "The desktop entry cannot name \"${_path}\": "
                        "choose an install prefix without \" ` $ % \\ or control characters")
  endif()
endforeach()
set(VARNELLO_DESKTOP_TRYEXEC "${_varnello_program}")
set(VARNELLO_DESKTOP_PATH "${VARNELLO_PALETTE_DIR}")
# Exec arguments with reserved characters (spaces among them) go in double quotes.
if(_varnello_program MATCHES "[ '<>~|&;*?#()]")
  set(VARNELLO_DESKTOP_EXEC "\"${_varnello_program}\"")
else()
  set(VARNELLO_DESKTOP_EXEC "${_varnello_program}")
endif()

# Configures TEMPLATE (@VAR@ only; copied unchanged with COPYONLY) into
# DESTINATION/NAME below the staging root (DESTDIR), gzipped when GZIP is given,
# and records it in the install manifest.
function(varnello_install_configured template destination name)
  cmake_parse_arguments(PARSE_ARGV 3 arg "GZIP;COPYONLY" "" "")
  if(arg_COPYONLY)
    set(mode COPYONLY)
  else()
    set(mode @ONLY)
  endif()
  varnello_full_path(dir "${destination}")
  set(target "$ENV{DESTDIR}${dir}/${name}")
  message(STATUS "Installing: ${target}")
  if(arg_GZIP)
    string(REGEX REPLACE "\\.gz$" "" plain "${target}")
    configure_file("${template}" "${plain}" ${mode})
    file(REMOVE "${target}")
    # -n keeps name and time stamp out of the archive, so rebuilds are identical.
    execute_process(COMMAND gzip -9n "${plain}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "gzip failed on ${plain}")
    endif()
  else()
    configure_file("${template}" "${target}" ${mode})
  endif()
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
