/*
 * Carries the neutral canvas's drawing calls onto the QPainter of the paint in progress,
 * converting rectangles, colours and fonts to Qt's and drawing at once. No state is kept between
 * calls, and TextRect saves and restores the painter so its clip, font and pen do not reach later
 * calls.
 */
#include "toolkit/qt/QtCanvas.h"

#include <QImage>
#include <QPainter>

#include "toolkit/qt/QtConvert.h"

void TQtCanvas::FillRect(const TRect& Rect, TColor Color) {
  // QRect's width and height leave the right and bottom edges out.
  if (Rect.Width() > 0 && Rect.Height() > 0) {
    FPainter.fillRect(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()), ToQColor(Color));
  }
}

void TQtCanvas::DrawBitmap(int X, int Y, const TBitmap& Bitmap) {
  // An empty bitmap draws nothing and never reaches the QImage wrap.
  if (Bitmap.Empty()) {
    return;
  }
  // TBitmap's 0xAARRGGBB words are QImage's ARGB32 layout: no copy needed.
  const QImage Image(reinterpret_cast<const uchar*>(Bitmap.Pixels().data()), Bitmap.Width(),
                     Bitmap.Height(), Bitmap.Width() * 4, QImage::Format_ARGB32);
  // The image only points at the bitmap's pixels, so it is drawn here while Bitmap is still alive.
  FPainter.drawImage(X, Y, Image);
}

void TQtCanvas::TextRect(const TRect& Rect, const std::string& Text, const TFont& Font,
                         TColor Color, TAlignment Alignment) {
  // Any alignment but left or right justify is centred; the text is always vertically centred on
  // one line.
  Qt::Alignment Across = Qt::AlignHCenter;
  if (Alignment == taLeftJustify) {
    Across = Qt::AlignLeft;
  } else if (Alignment == taRightJustify) {
    Across = Qt::AlignRight;
  }
  FPainter.save();
  // IntersectClip keeps any clip the paint already had, so the text is cut to Rect within it.
  FPainter.setClipRect(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()), Qt::IntersectClip);
  FPainter.setFont(ToQFont(Font));
  FPainter.setPen(ToQColor(Color));
  FPainter.drawText(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()),
                    int(Across | Qt::AlignVCenter) | Qt::TextSingleLine, ToQString(Text));
  FPainter.restore();
}
