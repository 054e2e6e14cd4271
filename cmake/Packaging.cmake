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
# The build keeps debug information; the package ships without it.
set(CPACK_STRIP_FILES ON)
include(CPack)
