/*
 * Queues input messages while the hold count is above zero, each with a snapshot of the keyboard
 * state, and replays them through the dispatch function once the last hold is released. Keep is
 * the message loop's filter, and Hold and Release are counted, so nested holds stack.
 */
#include "toolkit/win32/Win32InputHold.h"

#include <array>
#include <deque>
#include <utility>

namespace {

struct THeld {
  MSG Msg;
  std::array<BYTE, 256> Keys;
};

// The count of open holds; Release never takes it below zero.
int Holds = 0;
std::deque<THeld> Held;
std::function<void(MSG&)> DispatchHeld;

bool IsInput(UINT Msg) {
  return (Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST) ||
         (Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST && Msg != WM_MOUSEMOVE) ||
         (Msg >= WM_NCLBUTTONDOWN && Msg <= WM_NCMBUTTONDBLCLK);
}

} // namespace

void TWin32InputHold::Hold() {
  ++Holds;
}

void TWin32InputHold::Release() {
  if (Holds > 0) {
    --Holds;
  }
  // A replayed key may hold again (another Ctrl+V): the rest waits then.
  while (Holds == 0 && !Held.empty()) {
    THeld Next = Held.front();
    Held.pop_front();
    // The replayed message sees the keyboard as it was when the message arrived, so GetKeyState in
    // a handler matches it; the present state is put back afterwards.
    std::array<BYTE, 256> Now{};
    GetKeyboardState(Now.data());
    SetKeyboardState(Next.Keys.data());
    if (DispatchHeld) {
      DispatchHeld(Next.Msg);
    }
    SetKeyboardState(Now.data());
  }
}

bool TWin32InputHold::Keep(const MSG& Msg) {
  if (Holds == 0 || !IsInput(Msg.message)) {
    return false;
  }
  THeld Entry{Msg, {}};
  GetKeyboardState(Entry.Keys.data());
  Held.push_back(Entry);
  return true;
}

void TWin32InputHold::SetDispatch(std::function<void(MSG&)> Dispatch) {
  DispatchHeld = std::move(Dispatch);
}
