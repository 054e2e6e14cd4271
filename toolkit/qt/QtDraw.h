#pragma once
// Drawing that Windows does for its controls and ours do by hand.

#include <QColor>
#include <QRect>

class QPainter;

// A 3-D frame Width pixels wide inside Rect: Top on the top and left edges,
// Bottom on the right and bottom ones (which take the corners they share);
// Rect shrinks by the frame.
void Frame3D(QPainter& Painter, QRect& Rect, const QColor& Top, const QColor& Bottom,
             int Width = 1);
