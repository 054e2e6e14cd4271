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
