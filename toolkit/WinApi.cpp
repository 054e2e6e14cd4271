/*
 * Treats the window handle as a pointer to a toolkit control and, for a form with an
 * implementation, repaints its whole client area; anything else returns false.
 */
#include "toolkit/WinApi.h"

#include "toolkit/Forms.h"

bool InvalidateRect(HWND hWnd, const TRect* /*Rect: the whole client area is repainted*/,
                    bool bErase) {
  auto* Form = dynamic_cast<TCustomForm*>(reinterpret_cast<TWinControl*>(hWnd));
  if (Form == nullptr || Form->FormImpl() == nullptr) {
    return false;
  }
  Form->FormImpl()->InvalidateClient(bErase);
  return true;
}
