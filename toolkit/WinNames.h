// No #pragma once: every inclusion undoes the macros again.
//
// <windows.h> defines some of the toolkit's names as macros: the colour
// macros and the character sets with the same values as ours, RegisterClass
// as RegisterClassA or RegisterClassW, and the virtual key codes. Wherever it came first, the
// toolkit's typed names take their place; Win32 code calls the -W functions by name.
#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue
#undef ANSI_CHARSET
#undef DEFAULT_CHARSET
#undef RegisterClass
// Virtual key codes, with the same values as ours.
#undef VK_BACK
#undef VK_TAB
#undef VK_RETURN
#undef VK_ESCAPE
#undef VK_SPACE
#undef VK_F1
#undef VK_PRIOR
#undef VK_NEXT
#undef VK_END
#undef VK_HOME
#undef VK_LEFT
#undef VK_UP
#undef VK_RIGHT
#undef VK_DOWN
#undef VK_INSERT
#undef VK_DELETE
#undef VK_APPS
#undef VK_F10
