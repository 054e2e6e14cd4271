/*
 * Draws Windows-style 3-D frames by hand, one ring of 1-pixel fills per unit of width, shrinking
 * the caller's rectangle as it goes.
 */
#include "toolkit/qt/QtDraw.h"

#include <QPainter>

void Frame3D(QPainter& Painter, QRect& Rect, const QColor& Top, const QColor& Bottom, int Width) {
  // Stops once the rectangle is used up: for example, Width 3 on a 4-pixel-wide rectangle draws 2
  // rings.
  for (int I = 0; I < Width && Rect.width() > 0 && Rect.height() > 0; ++I) {
    const int L = Rect.left();
    const int T = Rect.top();
    const int R = Rect.right();
    const int B = Rect.bottom();
    Painter.fillRect(L, T, 1, B - T, Top);
    Painter.fillRect(L, T, R - L, 1, Top);
    Painter.fillRect(R, T, 1, B - T + 1, Bottom);
    Painter.fillRect(L, B, R - L + 1, 1, Bottom);
    Rect.adjust(1, 1, -1, -1);
  }
}
