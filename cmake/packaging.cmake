# Debian package of the installed program:  cpack -G DEB  (in the build folder)
# gives varnello_<version>_<arch>.deb. scripts/package.sh builds it with
# Debian's hardening flags and checks it with lintian.

set(VARNELLO_MAINTAINER "Varnello developers <varnello@example.org>" CACHE STRING
    "Maintainer field of the Debian package: name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnello)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varnello developers")
set(CPACK_PACKAGE_CONTACT "${VARNELLO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "persistence display of a noisy step response")
set(CPACK_PACKAGE_DESCRIPTION
"Varnello draws many noisy sweeps of a system's step response over one
another, like the persistence display of an analogue oscilloscope: places
that many sweeps pass through grow bright, older sweeps slowly fade. One
window holds the 600 x 400 picture, a value scale and Run and Stop buttons.
.
Colours come from 256-entry palette files; two palettes are included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/strip-staged.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)           # varnello_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)            # Qt 6, libstdc++, libc from dpkg-shlibdeps
# Qt loads its platform plugin at run time, so no linked library names it:
# without the xcb plugin the window cannot open. The window's font needs a face
# in which the scale's labels end before the ticks: these packages have faces
# with Arial's widths (Liberation Sans, Arimo).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2 | fonts-liberation | fonts-croscore")
# Native windows in a Wayland session (Qt picks its Wayland platform by itself
# when WAYLAND_DISPLAY is set and the plugin is installed).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The packaged changelog's newest entry must be this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog _varnello_changelog_top LIMIT_COUNT 1)
if(NOT _varnello_changelog_top MATCHES "^varnello \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog does not start with an entry for version "
                  "${PROJECT_VERSION}; add one before building the package")
endif()

include(CPack)
