// Pasting another program's text on X11. The text is read on the side and
// lands exactly as Qt's clipboard reads it (the same characters from every
// type an owner may offer), with what was typed after Ctrl+V applied after
// it; an owner that never answers, stops mid-transfer, trickles or vanishes
// ends in no paste while the window goes on painting.

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/qt/QtFactories.h"
#include "toolkit/qt/QtTextView.h"

namespace {

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
  int Paints = 0;

protected:
  bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) {
      ++Paints;
    }
    return false;
  }
};

class X11PasteTest : public ::testing::Test {
protected:
  void SetUp() override {
    View.SetSingleLine(true);
    View.resize(300, 40);
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    View.setFocus();
    View.SetText("xyz");
    View.SetSelection(1, 2);
  }

  void TearDown() override {
    for (QProcess* Owner : Owners) {
      Owner->closeWriteChannel();
      Owner->waitForFinished(10000);
      delete Owner;
    }
  }

  // xclip takes the clipboard with Bytes as Target; Qt has seen it.
  void Offer(const QByteArray& Bytes, const QString& Target) {
    QSignalSpy Changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    QProcess Xclip;
    Xclip.start("xclip", {"-i", "-selection", "clipboard", "-t", Target});
    Xclip.write(Bytes);
    Xclip.closeWriteChannel();
    ASSERT_TRUE(Xclip.waitForFinished(10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !Changed.isEmpty() && !QGuiApplication::clipboard()->ownsClipboard(); },
        10000));
  }

  // Ctrl+V and a key straight after it, as fast as a user types them.
  void PasteAndType() {
    QTest::keyClick(&View, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&View, "#");
  }

  bool WaitForText(const QString& Expected) {
    return QTest::qWaitFor([&] { return View.Text() == Expected; }, 30000);
  }

  TTextView View;
  std::vector<QProcess*> Owners;
};

struct TOffered {
  const char* Name;
  const char* Target;
  QByteArray Bytes;
};

TEST_F(X11PasteTest, AnotherProgramsTextLandsAsQtReadsItBeforeTheKeysTypedAfter) {
  QByteArray Big;
  for (int I = 0; Big.size() < 6'000'000; ++I) {
    Big += "https://example.com/caf\xc3\xa9?q=" + QByteArray::number(I) + "&\xe2\x82\xac/";
  }
  const TOffered Table[] = {
      {"UTF-8", "UTF8_STRING", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"malformed UTF-8", "UTF8_STRING", "a\xff\xc3(b\xed\xa0\x80z\xe2\x82"},
      {"a trailing zero byte", "UTF8_STRING", QByteArray("ab\0", 3)},
      {"zero bytes inside", "UTF8_STRING", QByteArray("a\0b\0\0", 5)},
      {"Latin-1", "STRING", "caf\xe9 \xff"},
      {"Latin-1 by TEXT", "TEXT", "na\xefve"},
      {"the explicit UTF-8 type", "text/plain;charset=utf-8", QByteArray("na\xc3\xafve\0", 6)},
      {"no text at all", "image/png", "\x89PNG"},
      {"a long transfer", "UTF8_STRING", Big},
  };
  for (const TOffered& Row : Table) {
    SCOPED_TRACE(Row.Name);
    View.SetText("xyz");
    View.SetSelection(1, 2);
    Offer(Row.Bytes, Row.Target);
    // Qt's own read, on the spot, is what the paste must give.
    const QString Read = QGuiApplication::clipboard()->text();
    PasteAndType();
    EXPECT_TRUE(WaitForText("x" + Read + "#z"))
        << View.Text().left(40).toStdString() << " | " << Read.left(40).toStdString();
    // The paste was one step and the key another.
    View.Undo();
    View.Undo();
    EXPECT_EQ(View.Text().toStdString(), "xyz");
  }
}

TEST_F(X11PasteTest, LinesOfAnotherProgramBecomeTheAreasOwnInOneStep) {
  View.SetSingleLine(false);
  View.SetText("one\ntwo");
  View.SetSelection(3, 3);
  Offer("A\r\nB\rC\n", "UTF8_STRING");
  PasteAndType();
  EXPECT_TRUE(WaitForText("oneA\nB\nC\n#\ntwo"));
}

// A short text of the program's own is read on the spot, a long one on the
// side; either lands as Qt's clipboard reads it, before the keys after it.
TEST_F(X11PasteTest, KeysAfterPastingTheProgramsOwnTextFollowIt) {
  QString Long;
  for (int I = 0; Long.size() < 3'000'000; ++I) {
    Long += QStringLiteral("caf\u00e9 \u20ac \U0001F600 %1/").arg(I);
  }
  for (const QString& Copied : {QStringLiteral("x\u00e9"), Long}) {
    SCOPED_TRACE(Copied.size());
    View.SetText(Copied);
    View.SetSelection(0, std::size_t(Copied.size()));
    // Bytes served as they are, as the result area's are.
    PutBytesOnQtClipboard(Copied.toUtf8());
    ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    View.SetText("xyz");
    View.SetSelection(3, 3);
    PasteAndType();
    EXPECT_TRUE(WaitForText("xyz" + Copied + "#")) << View.Text().size();
    // The paste was one step and the key another.
    View.Undo();
    View.Undo();
    EXPECT_EQ(View.Text().toStdString(), "xyz");
  }
}

TEST_F(X11PasteTest, AnOwnerThatStallsEndsInNoPasteWhileTheWindowPaints) {
  TPaintCounter Counter;
  View.viewport()->installEventFilter(&Counter);
  for (const char* Mode : {"silent", "incr", "trickle", "vanish"}) {
    SCOPED_TRACE(Mode);
    View.SetText("xyz");
    View.SetSelection(1, 2);
    auto* Owner = new QProcess;
    Owners.push_back(Owner);
    QSignalSpy Changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    Owner->start(VELLORAN_STALLED_OWNER, {"CLIPBOARD", Mode});
    ASSERT_TRUE(Owner->waitForReadyRead(10000));
    ASSERT_EQ(Owner->readLine().trimmed(), "owned");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Changed.isEmpty(); }, 10000));

    PasteAndType();
    // Waiting on the owner, the window still paints; the key waits for
    // the paste.
    const int Before = Counter.Paints;
    View.viewport()->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Counter.Paints > Before; }, 10000));
    EXPECT_EQ(View.Text().toStdString(), "xyz");
    // Given up: nothing pasted, and the key replaced the selection.
    EXPECT_TRUE(WaitForText("x#z")) << View.Text().left(40).toStdString();
  }
}

struct TMenuCase {
  const char* Name;
  const char* Mode;
  const char* Target;
  bool PasteEnabled;
};

TEST_F(X11PasteTest, TheMenuAsksAnotherProgramForTextWithoutWaitingOnIt) {
  TPaintCounter Counter;
  View.viewport()->installEventFilter(&Counter);
  const TMenuCase Table[] = {
      {"text", nullptr, "UTF8_STRING", true},
      {"no text", nullptr, "image/png", false},
      {"an owner that never answers", "silent", nullptr, false},
  };
  for (const TMenuCase& Row : Table) {
    SCOPED_TRACE(Row.Name);
    if (Row.Mode == nullptr) {
      Offer("zz", Row.Target);
    } else {
      auto* Owner = new QProcess;
      Owners.push_back(Owner);
      QSignalSpy Changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
      Owner->start(VELLORAN_STALLED_OWNER, {"CLIPBOARD", Row.Mode});
      ASSERT_TRUE(Owner->waitForReadyRead(10000));
      ASSERT_TRUE(QTest::qWaitFor([&] { return !Changed.isEmpty(); }, 10000));
    }
    QTest::keyClick(&View, Qt::Key_F10, Qt::ShiftModifier);
    const int Before = Counter.Paints;
    View.viewport()->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Counter.Paints > Before; }, 10000));
    if (Row.Mode != nullptr) {
      // Painted while the owner keeps the menu waiting.
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 30000));
    QWidget* Menu = QApplication::activePopupWidget();
    const QList<QAction*> Actions = Menu->actions();
    const auto Paste = std::find_if(Actions.begin(), Actions.end(),
                                    [](QAction* Action) { return Action->text() == "&Paste"; });
    ASSERT_NE(Paste, Actions.end());
    EXPECT_EQ((*Paste)->isEnabled(), Row.PasteEnabled);
    Menu->close();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10000));
  }
}

TEST_F(X11PasteTest, AMiddleClickPastesAnotherProgramsSelectionBeforeTheKeysAfter) {
  View.SetText("ab");
  QProcess Xclip;
  Xclip.start("xclip", {"-i", "-selection", "primary"});
  Xclip.write("zz");
  Xclip.closeWriteChannel();
  ASSERT_TRUE(Xclip.waitForFinished(10000));
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == "zz"; }, 10000));
  QTest::mouseClick(View.viewport(), Qt::MiddleButton, {},
                    View.CharacterBox(1).topLeft() + QPoint(0, 3));
  QTest::keyClicks(&View, "#");
  EXPECT_TRUE(WaitForText("azz#b"));
}

} // namespace
