#include "toolkit/qt/QtSelectionReader.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <thread>

namespace {

// Runs Work on a thread of its own, then Done on the context's thread,
// unless the reader is gone by then.
class TAsideReader final : public TSelectionReader {
public:
  TAsideReader(std::function<void()> Work, QObject* Context, std::function<void()> Done)
      : FAlive(std::make_shared<bool>(true)) {
    FThread = std::thread(
        [Work = std::move(Work), Context, Done = std::move(Done), Alive = FAlive]() mutable {
          Work();
          QMetaObject::invokeMethod(
              Context,
              [Alive, Done = std::move(Done)] {
                if (*Alive) {
                  Done();
                }
              },
              Qt::QueuedConnection);
        });
  }
  ~TAsideReader() override {
    *FAlive = false;
    FThread.join();
  }

private:
  std::shared_ptr<bool> FAlive;
  std::thread FThread;
};

} // namespace

std::unique_ptr<TSelectionReader> TSelectionReader::ReadOwnText(std::function<QString()> Read,
                                                                QObject* Context, TTextDone Done) {
  auto Text = std::make_shared<QString>();
  return Aside([Read = std::move(Read), Text] { *Text = Read(); }, Context,
               [Done = std::move(Done), Text] { Done(std::move(*Text)); });
}

std::unique_ptr<TSelectionReader>
TSelectionReader::Aside(std::function<void()> Work, QObject* Context, std::function<void()> Done) {
  return std::make_unique<TAsideReader>(std::move(Work), Context, std::move(Done));
}

#ifdef VELLORAN_HAVE_XCB

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using TClock = std::chrono::steady_clock;

// How long an owner may go without progress before the transfer ends.
constexpr std::chrono::milliseconds Silence{3000};

// Less than this in a long transfer's pieces since the owner last made
// progress is a trickle, not progress.
constexpr std::size_t TrickleBytes = 64 * 1024;

template <class T> struct TFree {
  void operator()(T* P) const { std::free(P); }
};
template <class T> using TReply = std::unique_ptr<T, TFree<T>>;

enum class TOutcome { Done, Refused, Stalled, Cancelled };

// The names the conversation uses: the selection, the list of targets,
// text's types in the order Qt's clipboard asks for them, the long
// transfer, other names of text Qt's clipboard knows, and the property
// the owner writes into.
enum TAtom {
  aClipboard,
  aTargets,
  aUtf8Text,
  aUtf8String,
  aText,
  aIncr,
  aPlain,
  aUriList,
  aMozUrl,
  aProperty,
  aCount
};
constexpr const char* AtomNames[aCount] = {
    "CLIPBOARD",  "TARGETS",       "text/plain;charset=utf-8", "UTF8_STRING",       "TEXT", "INCR",
    "text/plain", "text/uri-list", "text/x-moz-url",           "VELLORAN_SELECTION"};

class TXcbSelectionReader final : public TSelectionReader {
public:
  // Without WantText, Done gets an empty string when text is offered and
  // nothing when it is not.
  TXcbSelectionReader(xcb_connection_t* Connection, TSelection Which, bool WantText,
                      QObject* Context, TTextDone Done)
      : FConnection(Connection), FWhich(Which), FWantText(WantText), FContext(Context),
        FDone(std::move(Done)), FAlive(std::make_shared<bool>(true)),
        FWake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    FThread = std::thread([this] { Run(); });
  }

  ~TXcbSelectionReader() override {
    *FAlive = false;
    FCancelled = true;
    if (FWake >= 0) {
      const std::uint64_t One = 1;
      [[maybe_unused]] const auto Written = write(FWake, &One, sizeof One);
    }
    FThread.join();
    xcb_disconnect(FConnection);
    if (FWake >= 0) {
      close(FWake);
    }
  }

private:
  void Run() {
    std::optional<QString> Text = Read();
    if (FCancelled) {
      return;
    }
    // Runs on the context's thread; the flag is read there too, so a
    // reader destroyed before the call comes never reaches Done.
    QMetaObject::invokeMethod(
        FContext,
        [Alive = FAlive, Done = FDone, Text = std::move(Text)]() mutable {
          if (*Alive) {
            Done(std::move(Text));
          }
        },
        Qt::QueuedConnection);
  }

  std::optional<QString> Read() {
    if (!Setup()) {
      return std::nullopt;
    }
    const xcb_atom_t Selection =
        FWhich == TSelection::Clipboard ? FAtoms[aClipboard] : xcb_atom_t{XCB_ATOM_PRIMARY};
    FSelection = Selection;
    TReply<xcb_get_selection_owner_reply_t> Owner(xcb_get_selection_owner_reply(
        FConnection, xcb_get_selection_owner(FConnection, Selection), nullptr));
    if (!Owner || Owner->owner == XCB_NONE) {
      return FWantText ? std::optional<QString>(QString()) : std::nullopt;
    }

    std::vector<char> TargetBytes;
    const TOutcome Asked = Convert(FAtoms[aTargets], TargetBytes);
    if (Asked == TOutcome::Stalled || Asked == TOutcome::Cancelled) {
      return std::nullopt;
    }
    std::vector<xcb_atom_t> Targets(TargetBytes.size() / sizeof(xcb_atom_t));
    std::memcpy(Targets.data(), TargetBytes.data(), Targets.size() * sizeof(xcb_atom_t));
    auto Offers = [&](xcb_atom_t Target) {
      return std::find(Targets.begin(), Targets.end(), Target) != Targets.end();
    };
    if (!FWantText) {
      // Qt's clipboard has text where an owner offers plain text by X11's
      // names or the MIME type's, or a list of addresses.
      const bool Text = Offers(FAtoms[aUtf8String]) || Offers(XCB_ATOM_STRING) ||
                        Offers(FAtoms[aText]) || Offers(FAtoms[aPlain]) ||
                        Offers(FAtoms[aUriList]) || Offers(FAtoms[aMozUrl]);
      return Text ? std::optional<QString>(QString()) : std::nullopt;
    }

    // As Qt's clipboard reads text: the explicit UTF-8 type as it is; else
    // UTF8_STRING, then STRING and TEXT as Latin-1, without one trailing
    // zero byte.
    std::vector<char> Bytes;
    if (Offers(FAtoms[aUtf8Text])) {
      const TOutcome Got = Convert(FAtoms[aUtf8Text], Bytes);
      if (Got == TOutcome::Done) {
        return QString::fromUtf8(Bytes.data(), qsizetype(Bytes.size()));
      }
      if (Got != TOutcome::Refused) {
        return std::nullopt;
      }
    }
    const xcb_atom_t Plain = Offers(FAtoms[aUtf8String]) ? FAtoms[aUtf8String]
                             : Offers(XCB_ATOM_STRING)   ? xcb_atom_t{XCB_ATOM_STRING}
                             : Offers(FAtoms[aText])     ? FAtoms[aText]
                                                         : xcb_atom_t{XCB_NONE};
    if (Plain == XCB_NONE) {
      return QString();
    }
    switch (Convert(Plain, Bytes)) {
    case TOutcome::Done:
      break;
    case TOutcome::Refused:
      return QString();
    case TOutcome::Stalled:
    case TOutcome::Cancelled:
      return std::nullopt;
    }
    if (!Bytes.empty() && Bytes.back() == '\0') {
      Bytes.pop_back();
    }
    return Plain == FAtoms[aUtf8String]
               ? QString::fromUtf8(Bytes.data(), qsizetype(Bytes.size()))
               : QString::fromLatin1(Bytes.data(), qsizetype(Bytes.size()));
  }

  bool Setup() {
    if (FWake < 0 || xcb_connection_has_error(FConnection)) {
      return false;
    }
    xcb_intern_atom_cookie_t Cookies[aCount];
    for (int I = 0; I < aCount; ++I) {
      Cookies[I] =
          xcb_intern_atom(FConnection, 0, std::uint16_t(std::strlen(AtomNames[I])), AtomNames[I]);
    }
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    FWindow = xcb_generate_id(FConnection);
    // The owner writes the text into a property of this window and tells
    // of each piece of a long transfer by the property's changes.
    const std::uint32_t Mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, Screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &Mask);
    for (int I = 0; I < aCount; ++I) {
      TReply<xcb_intern_atom_reply_t> Reply(
          xcb_intern_atom_reply(FConnection, Cookies[I], nullptr));
      if (!Reply) {
        return false;
      }
      FAtoms[I] = Reply->atom;
    }
    return true;
  }

  // Asks the owner for the selection as Target; Bytes gets what it gave.
  TOutcome Convert(xcb_atom_t Target, std::vector<char>& Bytes) {
    Bytes.clear();
    xcb_delete_property(FConnection, FWindow, FAtoms[aProperty]);
    xcb_convert_selection(FConnection, FWindow, FSelection, Target, FAtoms[aProperty],
                          XCB_CURRENT_TIME);
    xcb_flush(FConnection);
    bool Answered = false;
    bool Refused = false;
    TOutcome Waited = Wait([&](xcb_generic_event_t* Event) {
      if ((Event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) {
        return false;
      }
      const auto* Notify = reinterpret_cast<xcb_selection_notify_event_t*>(Event);
      if (Notify->requestor != FWindow || Notify->selection != FSelection ||
          Notify->target != Target) {
        return false;
      }
      Answered = true;
      Refused = Notify->property == XCB_NONE;
      return true;
    });
    if (!Answered) {
      return Waited;
    }
    FProgress = TClock::now();
    if (Refused) {
      return TOutcome::Refused;
    }
    xcb_atom_t Type = XCB_NONE;
    if (!TakeProperty(Bytes, Type)) {
      return TOutcome::Refused;
    }
    if (Type != FAtoms[aIncr]) {
      return TOutcome::Done;
    }
    // A long transfer: each piece comes as a new value of the property,
    // taken (deleted) before the owner writes the next; an empty piece
    // ends it. Taking the announcement started it.
    std::size_t Expected = 0;
    if (Bytes.size() >= 4) {
      std::uint32_t Size = 0;
      std::memcpy(&Size, Bytes.data(), sizeof Size);
      Expected = Size;
    }
    Bytes.clear();
    Bytes.reserve(Expected);
    std::size_t Counted = 0;
    for (;;) {
      bool Piece = false;
      Waited = Wait([&](xcb_generic_event_t* Event) {
        if ((Event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
          return false;
        }
        const auto* Notify = reinterpret_cast<xcb_property_notify_event_t*>(Event);
        Piece = Notify->window == FWindow && Notify->atom == FAtoms[aProperty] &&
                Notify->state == XCB_PROPERTY_NEW_VALUE;
        return Piece;
      });
      if (!Piece) {
        return Waited;
      }
      const std::size_t Before = Bytes.size();
      if (!TakeProperty(Bytes, Type, true)) {
        return TOutcome::Refused;
      }
      if (Bytes.size() == Before) {
        return TOutcome::Done;
      }
      if (Bytes.size() - Counted >= TrickleBytes) {
        FProgress = TClock::now();
        Counted = Bytes.size();
      }
    }
  }

  // Reads the whole property and deletes it, which tells the owner of a
  // long transfer to write the next piece.
  bool TakeProperty(std::vector<char>& Bytes, xcb_atom_t& Type, bool Append = false) {
    TReply<xcb_get_property_reply_t> Reply(
        xcb_get_property_reply(FConnection,
                               xcb_get_property(FConnection, 1, FWindow, FAtoms[aProperty],
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr));
    if (!Reply) {
      return false;
    }
    Type = Reply->type;
    const auto* Data = static_cast<const char*>(xcb_get_property_value(Reply.get()));
    const int Length = xcb_get_property_value_length(Reply.get());
    if (!Append) {
      Bytes.clear();
    }
    Bytes.insert(Bytes.end(), Data, Data + Length);
    return true;
  }

  // Handles events until Wanted takes one (Done), the owner makes no
  // progress for the silence allowed (Stalled), or the reader is dropped
  // (Cancelled).
  template <class TWanted> TOutcome Wait(TWanted Wanted) {
    for (;;) {
      while (xcb_generic_event_t* Event = xcb_poll_for_event(FConnection)) {
        const bool Taken = Wanted(Event);
        std::free(Event);
        if (Taken) {
          return TOutcome::Done;
        }
      }
      if (FCancelled) {
        return TOutcome::Cancelled;
      }
      if (xcb_connection_has_error(FConnection)) {
        return TOutcome::Stalled;
      }
      const TClock::time_point Now = TClock::now();
      const TClock::time_point Deadline = FProgress + Silence;
      if (Now >= Deadline) {
        return TOutcome::Stalled;
      }
      pollfd Fds[2] = {{xcb_get_file_descriptor(FConnection), POLLIN, 0}, {FWake, POLLIN, 0}};
      const auto Left =
          std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Now).count() + 1;
      poll(Fds, 2, int(Left));
    }
  }

  xcb_connection_t* const FConnection;
  const TSelection FWhich;
  const bool FWantText;
  QObject* const FContext;
  const TTextDone FDone;
  // Read and written on the context's thread only.
  const std::shared_ptr<bool> FAlive;
  const int FWake;
  std::atomic<bool> FCancelled{false};
  xcb_window_t FWindow = XCB_NONE;
  xcb_atom_t FSelection = XCB_NONE;
  xcb_atom_t FAtoms[aCount] = {};
  // When the owner last made progress: answered, or gave enough of a long
  // transfer that it is not merely trickling.
  TClock::time_point FProgress = TClock::now();
  std::thread FThread;
};

std::unique_ptr<TXcbSelectionReader> Start(TSelection Which, bool WantText, QObject* Context,
                                           TSelectionReader::TTextDone Done) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    return nullptr;
  }
  // The display Qt opened.
  const QByteArray Name = qgetenv("DISPLAY");
  xcb_connection_t* Connection = xcb_connect(Name.isEmpty() ? nullptr : Name.constData(), nullptr);
  if (xcb_connection_has_error(Connection)) {
    xcb_disconnect(Connection);
    return nullptr;
  }
  return std::make_unique<TXcbSelectionReader>(Connection, Which, WantText, Context,
                                               std::move(Done));
}

} // namespace

std::unique_ptr<TSelectionReader> TSelectionReader::ReadText(TSelection Which, QObject* Context,
                                                             TTextDone Done) {
  return Start(Which, true, Context, std::move(Done));
}

std::unique_ptr<TSelectionReader> TSelectionReader::AskText(TSelection Which, QObject* Context,
                                                            TOfferDone Done) {
  return Start(Which, false, Context, [Done = std::move(Done)](std::optional<QString> Offered) {
    Done(Offered.has_value());
  });
}

#else

std::unique_ptr<TSelectionReader> TSelectionReader::ReadText(TSelection, QObject*, TTextDone) {
  return nullptr;
}

std::unique_ptr<TSelectionReader> TSelectionReader::AskText(TSelection, QObject*, TOfferDone) {
  return nullptr;
}

#endif
