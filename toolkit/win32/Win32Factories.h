/*
 * Factory functions that create the Win32 implementation for a neutral object, which each one
 * takes by reference. The clipboard implementation is returned by reference rather than created.
 */
#pragma once
// The Win32 implementations that the backend's factory hands out.

#include <memory>
#include <string>

#include "toolkit/Backend.h"

std::unique_ptr<IApplicationImpl> CreateWin32Application(TApplication& Owner);
std::unique_ptr<IControlImpl> CreateWin32Panel(TPanel& Owner);
std::unique_ptr<IControlImpl> CreateWin32Label(TLabel& Owner);
std::unique_ptr<IControlImpl> CreateWin32Bevel(TBevel& Owner);
std::unique_ptr<IEditImpl> CreateWin32Edit(TCustomEdit& Owner);
std::unique_ptr<IMemoImpl> CreateWin32Memo(TCustomMemo& Owner);
std::unique_ptr<ITimerImpl> CreateWin32Timer(TTimer& Owner);
IClipboardImpl& Win32Clipboard();
