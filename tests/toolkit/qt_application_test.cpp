// The application object on Qt: the program icon and the event loop that
// runs until the main form closes.

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTimer>

#include <cstdint>
#include <vector>

#include "tests/toolkit/QtFormFixture.h"
#include "toolkit/IcoImages.h"

namespace {

// Writes the low 16 bits little-endian, low byte first, as ICO and BMP headers store them: 0x0128
// goes out as 0x28, then 0x01.
void PutWord(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
  Out.push_back(Value & 0xFF);
  Out.push_back((Value >> 8) & 0xFF);
}
// Writes four bytes as two words, low word first: 22 becomes 22, 0, 0, 0.
void PutDWord(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
  PutWord(Out, Value & 0xFFFF);
  PutWord(Out, Value >> 16);
}

// An ICO file of one Side x Side bitmap of Bits per pixel: colours, indices
// and mask bits from a fixed pattern, every row padded as Windows pads it.
// A 32-pixel square of one colour, written by Qt in Format; empty when Qt
// cannot write it.
QByteArray SquareFile(Qt::GlobalColor Color, const char* Format) {
  QImage Image(32, 32, QImage::Format_ARGB32);
  Image.fill(Color);
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  return QImageWriter(&Buffer, Format).write(Image) ? Bytes : QByteArray();
}

std::vector<std::uint8_t> PatternIco(int Side, int Bits, bool WithAlpha) {
  // Only depths of 8 bits or fewer get a palette: 2 entries for 1 bit, 16 for 4 and 256 for 8.
  const int Colours = Bits <= 8 ? 1 << Bits : 0;
  // Each pixel row is padded to a multiple of 4 bytes: 13 pixels at 4 bits make 52 bits, and (52 +
  // 31) / 32 * 4 = 8 bytes.
  const int Row = (Side * Bits + 31) / 32 * 4;
  // Mask rows carry 1 bit per pixel and are padded the same way, so 9 or 13 pixels still take 4
  // bytes.
  const int MaskRow = (Side + 31) / 32 * 4;
  std::vector<std::uint8_t> Dib;
  // Starts the 40-byte BITMAPINFOHEADER with its size, the width and twice the height, because an
  // icon's bitmap height counts the colour rows and the mask rows together.
  for (std::uint32_t Value : {40u, std::uint32_t(Side), std::uint32_t(2 * Side)}) {
    PutDWord(Dib, Value);
  }
  // One plane and the bit count come next; the six zero double words after them leave compression,
  // image size, resolutions and colour counts at zero, which makes up the 40 bytes.
  PutWord(Dib, 1);
  PutWord(Dib, Bits);
  for (int I = 0; I < 6; ++I) {
    PutDWord(Dib, 0);
  }
  // Each palette entry is blue, green, red and a zero byte, with the three colours taken from a
  // pattern of the index.
  for (int I = 0; I < Colours; ++I) {
    for (int C : {I * 37 + 5, I * 11 + 90, 255 - I * 13, 0}) {
      Dib.push_back(std::uint8_t(C));
    }
  }
  // Each row is built in a zeroed buffer of the padded length, so the padding bytes stay zero.
  for (int Y = 0; Y < Side; ++Y) {
    std::vector<std::uint8_t> Line(Row);
    for (int X = 0; X < Side; ++X) {
      const int Value = X * 7 + Y * 3;
      if (Bits <= 8) {
        const int Index = Value % Colours;
        const int Bit = X * Bits;
        // Indices are packed from the high bits down: at 4 bits, X = 0 shifts by 4 into the high
        // nibble of byte 0 and X = 1 shifts by 0 into its low nibble; at 1 bit, X = 9 lands in
        // byte 1 at shift 6.
        Line[Bit / 8] |= std::uint8_t(Index << (8 - Bits - Bit % 8));
      } else {
        // At 24 and 32 bits, every byte of a pixel comes from the pattern value, and the uint8_t
        // cast wraps it at 256.
        const int Bytes = Bits / 8;
        for (int B = 0; B < Bytes; ++B) {
          Line[X * Bytes + B] = std::uint8_t(Value * (B + 3));
        }
        // At 32 bits the fourth byte is alpha: a pattern when WithAlpha is set, and otherwise all
        // zero, so both kinds of 32-bit file get tested.
        if (Bits == 32) {
          Line[X * 4 + 3] = WithAlpha ? std::uint8_t((X + Y) * 16) : 0;
        }
      }
    }
    Dib.insert(Dib.end(), Line.begin(), Line.end());
  }
  // The AND mask follows the colour rows at 1 bit per pixel, high bit first, with a bit set where
  // X + 2Y is a multiple of 5, for example X = 3, Y = 1.
  for (int Y = 0; Y < Side; ++Y) {
    std::vector<std::uint8_t> Line(MaskRow);
    for (int X = 0; X < Side; ++X) {
      if ((X + 2 * Y) % 5 == 0) {
        Line[X / 8] |= std::uint8_t(0x80 >> (X % 8));
      }
    }
    Dib.insert(Dib.end(), Line.begin(), Line.end());
  }
  // Next comes the 6-byte ICONDIR: reserved 0, type 1 for an icon, and a count of one image.
  std::vector<std::uint8_t> Ico;
  PutWord(Ico, 0);
  PutWord(Ico, 1);
  PutWord(Ico, 1);
  // Then the 16-byte entry: width and height as bytes, the palette size (256 at 8 bits wraps to
  // 0), a reserved byte, planes, bit count, the bitmap's length, and its offset, 22 = 6 + 16.
  Ico.push_back(std::uint8_t(Side));
  Ico.push_back(std::uint8_t(Side));
  Ico.push_back(std::uint8_t(Colours));
  Ico.push_back(0);
  PutWord(Ico, 1);
  PutWord(Ico, Bits);
  PutDWord(Ico, std::uint32_t(Dib.size()));
  PutDWord(Ico, 22);
  Ico.insert(Ico.end(), Dib.begin(), Dib.end());
  return Ico;
}

// Qt's ico reader decodes the same bytes first and its image is the expected one, so no pixel has
// to be worked out by hand.
TEST(QtApplicationTest, IconBitmapsReadAsQtsOwnIcoReaderReadsThem) {
  struct Row {
    int Side;
    int Bits;
    bool WithAlpha;
  };
  // Odd sides pad their rows; 32 bits come with and without alpha.
  const Row Rows[] = {{16, 1, false}, {16, 4, false}, {13, 4, false},  {32, 8, false},
                      {9, 8, false},  {7, 24, false}, {16, 32, false}, {16, 32, true}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Side << " px, " << R.Bits << " bits");
    const std::vector<std::uint8_t> Ico = PatternIco(R.Side, R.Bits, R.WithAlpha);
    QByteArray Bytes(reinterpret_cast<const char*>(Ico.data()), qsizetype(Ico.size()));
    QBuffer Buffer(&Bytes);
    QImageReader Reader(&Buffer, "ico");
    // Both images go to premultiplied ARGB before the comparison, so a fully transparent pixel
    // matches whatever colour bits either reader left in it.
    const QImage Expected = Reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(Expected.isNull());

    const std::vector<TIcoImage> Images = ReadIcoImages(Ico);
    ASSERT_EQ(Images.size(), 1u);
    const TIcoImage& Image = Images[0];
    ASSERT_EQ(QSize(Image.Width, Image.Height), Expected.size());
    // Wraps the decoded pixels as 32-bit ARGB rows of Width * 4 bytes.
    const QImage Read = QImage(reinterpret_cast<const uchar*>(Image.Argb.data()), Image.Width,
                               Image.Height, Image.Width * 4, QImage::Format_ARGB32)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int Differ = 0;
    for (int Y = 0; Y < Read.height(); ++Y) {
      for (int X = 0; X < Read.width(); ++X) {
        // Differing pixels are counted rather than stopping at the first, so a failure reports how
        // many differ.
        Differ += Read.pixel(X, Y) != Expected.pixel(X, Y);
      }
    }
    EXPECT_EQ(Differ, 0);
  }
}

TEST(QtApplicationTest, IcoFilesWithAnImageOtherThanABitmapAreLeftToQt) {
  // A PNG image, and a file cut short.
  const QByteArray Bytes = SquareFile(Qt::blue, "png");
  ASSERT_FALSE(Bytes.isEmpty());
  std::vector<std::uint8_t> Png = PatternIco(16, 4, false);
  // Keeps only the 22 bytes of directory and entry, whose offset already points at byte 22, and
  // appends the PNG there.
  Png.resize(22);
  Png.insert(Png.end(), Bytes.begin(), Bytes.end());
  const std::uint32_t Size = std::uint32_t(Bytes.size());
  // Rewrites the entry's byte length, at offset 14, to the PNG's size, low byte first.
  for (int I = 0; I < 4; ++I) {
    Png[14 + I] = std::uint8_t(Size >> (8 * I));
  }
  EXPECT_TRUE(ReadIcoImages(Png).empty());
  std::vector<std::uint8_t> Short = PatternIco(16, 8, false);
  // Halving the 8-bit icon leaves the bitmap running past the end of the data.
  Short.resize(Short.size() / 2);
  EXPECT_TRUE(ReadIcoImages(Short).empty());

  // ReadIcoImages gave nothing for this file, yet SetIcon must still produce the 32 x 32 icon.
  Application->SetIcon(Png);
  EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST(QtApplicationTest, IconComesFromIcoData) {
  const QByteArray Bytes = SquareFile(Qt::red, "ico");
  ASSERT_FALSE(Bytes.isEmpty());
  Application->SetIcon(std::span(reinterpret_cast<const std::uint8_t*>(Bytes.data()),
                                 static_cast<std::size_t>(Bytes.size())));
  EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST(QtApplicationTest, RunShowsTheMainFormAndEndsWhenItCloses) {
  // The main form lives on in Application from one test to the next, so it is created only when no
  // earlier test has made one.
  if (Application->MainForm() == nullptr) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->SetBounds(10, 10, 465, 181);
  }
  TCustomForm& Main = *Application->MainForm();
  bool ShownWhileRunning = false;
  // A zero-delay timer fires once Run has started the event loop: it records whether the main form
  // is visible and then closes it, and closing it must end Run.
  QTimer::singleShot(0, [&] {
    ShownWhileRunning = QtWidget(Main)->isVisible();
    QtWidget(Main)->close();
  });
  Application->Run();
  EXPECT_TRUE(ShownWhileRunning);
  EXPECT_TRUE(Application->Terminated());
  // The shared main form is hidden again afterwards.
  Main.Hide();
}

} // namespace
