# The Windows packages: `cpack` in a Windows build directory makes a 64-bit
# NSIS installer and a ZIP, each with velloran.exe, velloran-cli.exe and the
# licence. The installer puts them under Program Files with a Start-menu
# shortcut and an uninstall entry; its uninstaller removes all of it.

# The licence text is the one the License panel shows, taken from the main
# window's layout so that the two never differ; Windows line ends.
file(STRINGS ${PROJECT_SOURCE_DIR}/ui/Unit1.lyt VELLORAN_LAYOUT_LINES)
set(VELLORAN_LICENCE "")
set(state before)
foreach(line IN LISTS VELLORAN_LAYOUT_LINES)
  string(STRIP "${line}" line)
  if(state STREQUAL before AND line STREQUAL "object Memo2: TMemo")
    set(state memo)
  elseif(state STREQUAL memo AND line STREQUAL "Lines.Strings = (")
    set(state lines)
  elseif(state STREQUAL lines)
    string(REGEX REPLACE "^'(.*)'\\)?$" "\\1" text "${line}")
    string(REPLACE "''" "'" text "${text}")
    string(APPEND VELLORAN_LICENCE "${text}\n")
    if(line MATCHES "\\)$")
      break()
    endif()
  endif()
endforeach()
if(VELLORAN_LICENCE STREQUAL "")
  message(FATAL_ERROR "The licence text was not found in ui/Unit1.lyt")
endif()
set(VELLORAN_LICENCE_FILE ${PROJECT_BINARY_DIR}/LICENSE.txt)
file(CONFIGURE OUTPUT ${VELLORAN_LICENCE_FILE} CONTENT "${VELLORAN_LICENCE}" @ONLY NEWLINE_STYLE CRLF)

# Everything in one folder, as Windows programs are.
install(TARGETS velloran velloran-cli RUNTIME DESTINATION .)
install(FILES ${VELLORAN_LICENCE_FILE} DESTINATION .)

set(CPACK_GENERATOR NSIS64 ZIP)
set(CPACK_PACKAGE_NAME Velloran)
set(CPACK_PACKAGE_VENDOR Velloran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "percent-encode and decode a URL or a line of text")
set(CPACK_PACKAGE_FILE_NAME Velloran-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velloran)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velloran)
set(CPACK_RESOURCE_FILE_LICENSE ${VELLORAN_LICENCE_FILE})
# The Start-menu shortcut.
set(CPACK_PACKAGE_EXECUTABLES velloran Velloran)
# The uninstall entry: DisplayName, DisplayVersion (the package version),
# Publisher (the vendor) and DisplayIcon.
set(CPACK_NSIS_DISPLAY_NAME Velloran)
set(CPACK_NSIS_PACKAGE_NAME Velloran)
set(CPACK_NSIS_INSTALLED_ICON_NAME velloran.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/velloran.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/app/velloran.ico)
# A 64-bit installer: the default 32-bit stub does not start where only
# 64-bit Windows programs run.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# CPack's uninstaller removes the key of the installation but would leave
# the vendor's key above it, empty. (The Start-menu folder it reads back
# afterwards falls back to the default one, the only one a silent install
# uses.)
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX 'Software\\Velloran\\Velloran'\nDeleteRegKey /ifempty SHCTX 'Software\\Velloran'")
# The shortcut's target: the programs lie in the installation folder itself.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
