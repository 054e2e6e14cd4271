# The Debian package: `cpack -G DEB` in a finished build directory packs what
# `cmake --install` installs, under /usr. dpkg-shlibdeps works out the
# libraries the programs need and names their packages as dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velloran)
set(CPACK_PACKAGE_VENDOR Velloran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "percent-encode and decode a URL or a line of text")
# The summary makes the first line of the package's description, this the rest.
set(CPACK_PACKAGE_DESCRIPTION
    "Velloran is a small window for the percent-encoding that URLs use: type or
paste a text, press Encode or Decode, and the result goes to the clipboard.

velloran-cli does the same in a terminal or a script, for texts or streams
of any size.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velloran developers <velloran@users.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libqt6gui6, among the dependencies, carries the X11 platform plugin;
# Wayland's comes with qt6-wayland, which a Wayland session without
# Xwayland needs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# The build keeps debug information; the package ships without it, and
# without the compilers' notes in .comment, which strip leaves.
set(CPACK_STRIP_FILES ON)
install(
  CODE "foreach(program velloran velloran-cli)
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/\${program}\"
                          COMMAND_ERROR_IS_FATAL ANY)
        endforeach()")

# The documents Debian asks of every package: the terms of use, in the
# machine-readable copyright format (from LICENSE, the same terms that the
# main window shows), and the changelog, gzip'd.
set(doc_dir share/doc/velloran)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(license_text "")
foreach(line IN LISTS license_lines)
  if(line STREQUAL "")
    set(line ".")
  endif()
  string(APPEND license_text " ${line}\n")
endforeach()
set(VELLORAN_COPYRIGHT ${PROJECT_BINARY_DIR}/copyright)
file(
  WRITE ${VELLORAN_COPYRIGHT}
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Velloran
Upstream-Contact: ${CPACK_DEBIAN_PACKAGE_MAINTAINER}

Files: *
Copyright: 2005-2026 Velloran developers
License: Velloran-terms-of-use

License: Velloran-terms-of-use
${license_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
install(FILES ${VELLORAN_COPYRIGHT} DESTINATION ${doc_dir})
include(${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake)
velloran_install_gzipped(${PROJECT_SOURCE_DIR}/app/changelog ${doc_dir})

include(CPack)
