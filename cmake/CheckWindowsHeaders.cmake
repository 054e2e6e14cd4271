# Compiles the neutral headers beside <windows.h>, in both orders, and every
# neutral source, for Windows with mingw-w64 (syntax only). Run as a test:
#   cmake -DCXX=<mingw g++> -DSOURCE_DIR=<tree> -DWORK_DIR=<dir> -P CheckWindowsHeaders.cmake
file(GLOB headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/toolkit/*.h)
list(REMOVE_ITEM headers toolkit/WinNames.h)
set(includes "")
foreach(header ${headers})
  string(APPEND includes "#include \"${header}\"\n")
endforeach()
# What Win32 code does with both sets of names in one file.
set(uses "void Use(HWND Window) {
  InvalidateRect(Window, nullptr, false);
  RECT Area{};
  ::InvalidateRect(Window, &Area, FALSE);
  TFont Font;
  Font.SetCharset(ANSI_CHARSET);
  Font.SetColor(RGB(1, 2, GetBValue(clNavy)));
  RegisterClass(TClassInfo(\"TUsed\", nullptr));
}
")
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/windows_first.cpp "#include <windows.h>\n${includes}${uses}")
file(WRITE ${WORK_DIR}/windows_last.cpp "${includes}#include <windows.h>\n")
file(WRITE ${WORK_DIR}/windows_ours.cpp
     "${includes}#include \"toolkit/win32/Windows.h\"\n${uses}WNDCLASSW Class{};\nATOM Atom = RegisterClassW(&Class);\n")

file(GLOB sources ${SOURCE_DIR}/codec/*.cpp ${SOURCE_DIR}/toolkit/*.cpp
     ${SOURCE_DIR}/background/*.cpp ${SOURCE_DIR}/app/*.cpp)
foreach(source ${WORK_DIR}/windows_first.cpp ${WORK_DIR}/windows_last.cpp
               ${WORK_DIR}/windows_ours.cpp ${sources})
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I${SOURCE_DIR}
                          ${source} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${source} does not compile for Windows")
  endif()
endforeach()
