// A second X client for the benchmarks, so that measuring asks nothing of
// the program measured but what the window manager asks of it too.
//   xprobe ping WINDOW           pings WINDOW (_NET_WM_PING) every 10 ms
//                                until stdin closes; prints one line per
//                                answer: "<sent> <latency>" in seconds,
//                                CLOCK_MONOTONIC; an unanswered ping is
//                                printed at the end with its age
//   xprobe owner SELECTION       prints the selection's owner window
//   xprobe wait-owner SELECTION OLD TIMEOUT
//                                waits until the owner is neither OLD nor
//                                none; prints the CLOCK_MONOTONIC time
//   xprobe wait-painted NAME X Y TIMEOUT
//                                waits until a window named NAME shows and
//                                its pixel X,Y is not black (start the X
//                                server with -br); prints the
//                                CLOCK_MONOTONIC time
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <xcb/xcb.h>

namespace {

// Seconds on the monotonic clock as a double; every time this tool prints comes from here, so it
// lines up with other CLOCK_MONOTONIC readings.
double Now() {
  timespec Clock{};
  clock_gettime(CLOCK_MONOTONIC, &Clock);
  return static_cast<double>(Clock.tv_sec) + static_cast<double>(Clock.tv_nsec) * 1e-9;
}

// Interns Name with only_if_exists off, so a missing atom is created; a failed request gives
// XCB_ATOM_NONE. xcb allocates the reply with malloc and it is freed here.
xcb_atom_t Atom(xcb_connection_t* X, const char* Name) {
  auto Cookie = xcb_intern_atom(X, 0, static_cast<uint16_t>(std::strlen(Name)), Name);
  xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(X, Cookie, nullptr);
  const xcb_atom_t Result = Reply != nullptr ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(Reply);
  return Result;
}

// The selection's current owner, or XCB_NONE when it has none or the request fails.
xcb_window_t Owner(xcb_connection_t* X, xcb_atom_t Selection) {
  xcb_get_selection_owner_reply_t* Reply =
      xcb_get_selection_owner_reply(X, xcb_get_selection_owner(X, Selection), nullptr);
  const xcb_window_t Result = Reply != nullptr ? Reply->owner : xcb_window_t{XCB_NONE};
  std::free(Reply);
  return Result;
}

// Splits the seconds into whole and fractional parts for nanosleep: 0.002 becomes 0 s and 2000000
// ns.
void Sleep(double Seconds) {
  timespec Pause{static_cast<time_t>(Seconds),
                 static_cast<long>((Seconds - static_cast<time_t>(Seconds)) * 1e9)};
  nanosleep(&Pause, nullptr);
}

// At most one ping is outstanding: a new one is sent only after the last was answered, and an
// answer must carry the current serial, so a late reply to an older ping is ignored.
int Ping(xcb_connection_t* X, xcb_screen_t* Screen, xcb_window_t Window) {
  const xcb_atom_t Protocols = Atom(X, "WM_PROTOCOLS");
  const xcb_atom_t PingAtom = Atom(X, "_NET_WM_PING");
  // Qt answers on the root window to structure-notify listeners.
  const uint32_t Mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(X, Screen->root, XCB_CW_EVENT_MASK, &Mask);
  xcb_flush(X);
  // Incremented before each send, so the first ping carries one more than this start value.
  uint32_t Serial = 0x70000000;
  double Sent = 0;
  bool Waiting = false;
  // The X connection and stdin are polled together; the 10 ms timeout keeps the loop turning when
  // neither has anything.
  pollfd Fds[2] = {{xcb_get_file_descriptor(X), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    if (!Waiting) {
      xcb_client_message_event_t Event{};
      Event.response_type = XCB_CLIENT_MESSAGE;
      Event.format = 32;
      Event.window = Window;
      Event.type = Protocols;
      Event.data.data32[0] = PingAtom;
      Event.data.data32[1] = ++Serial;
      Event.data.data32[2] = Window;
      // With an empty event mask the server delivers the event only to the client that created
      // Window.
      xcb_send_event(X, 0, Window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&Event));
      xcb_flush(X);
      Sent = Now();
      Waiting = true;
    }
    if (poll(Fds, 2, 10) < 0) {
      return 1;
    }
    // Readable stdin is read and thrown away; only end of file or a read error ends the loop, and
    // a ping still awaited then is printed with its age.
    if (Fds[1].revents != 0) {
      char Buffer[64];
      if (read(STDIN_FILENO, Buffer, sizeof Buffer) <= 0) {
        if (Waiting) {
          std::printf("%.6f %.6f unanswered\n", Sent, Now() - Sent);
        }
        return 0;
      }
    }
    // Drains every queued event, each freed whether it matched or not.
    while (xcb_generic_event_t* Generic = xcb_poll_for_event(X)) {
      // The high bit of response_type marks an event sent by another client, as the answer is, so
      // it is masked off before comparing.
      if ((Generic->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
        auto* Event = reinterpret_cast<xcb_client_message_event_t*>(Generic);
        if (Event->type == Protocols && Event->data.data32[0] == PingAtom &&
            Event->data.data32[1] == Serial && Waiting) {
          std::printf("%.6f %.6f\n", Sent, Now() - Sent);
          std::fflush(stdout);
          Waiting = false;
        }
      }
      std::free(Generic);
    }
    // A broken connection ends with status 1; without this check the loop would keep pinging a
    // dead connection.
    if (xcb_connection_has_error(X) != 0) {
      return 1;
    }
    // After an answer, waits 10 ms before the next ping; while a ping is awaited, the poll timeout
    // paces the loop instead.
    if (!Waiting) {
      Sleep(0.01);
    }
  }
}

// A top-level or reparented client window named Name, or none.
xcb_window_t Named(xcb_connection_t* X, xcb_window_t Parent, const std::string& Name, int Depth) {
  // Depth-first search stopping at the first match; each child's own WM_NAME is checked before its
  // descendants are searched.
  xcb_query_tree_reply_t* Tree = xcb_query_tree_reply(X, xcb_query_tree(X, Parent), nullptr);
  if (Tree == nullptr) {
    return XCB_NONE;
  }
  const xcb_window_t* Children = xcb_query_tree_children(Tree);
  const int Count = xcb_query_tree_children_length(Tree);
  xcb_window_t Found = XCB_NONE;
  for (int I = 0; I < Count && Found == XCB_NONE; ++I) {
    // Reads up to 256 32-bit units of WM_NAME of any type; the value must equal Name byte for
    // byte.
    xcb_get_property_reply_t* Property = xcb_get_property_reply(
        X, xcb_get_property(X, 0, Children[I], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
    if (Property != nullptr) {
      const std::string Value(static_cast<const char*>(xcb_get_property_value(Property)),
                              static_cast<std::size_t>(xcb_get_property_value_length(Property)));
      if (Value == Name) {
        Found = Children[I];
      }
      std::free(Property);
    }
    if (Found == XCB_NONE && Depth > 0) {
      Found = Named(X, Children[I], Name, Depth - 1);
    }
  }
  std::free(Tree);
  return Found;
}

// Reads one pixel in Z format with all planes; it counts as painted if any of its first three
// bytes is nonzero, and a failed request counts as not painted, so the caller keeps trying.
bool Painted(xcb_connection_t* X, xcb_window_t Window, int16_t Px, int16_t Py) {
  xcb_get_image_reply_t* Reply = xcb_get_image_reply(
      X, xcb_get_image(X, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, Px, Py, 1, 1, ~0U), nullptr);
  if (Reply == nullptr) {
    return false;
  }
  const uint8_t* Data = xcb_get_image_data(Reply);
  const int Length = xcb_get_image_data_length(Reply);
  bool Lit = false;
  for (int I = 0; I < Length && I < 3; ++I) {
    Lit = Lit || Data[I] != 0;
  }
  std::free(Reply);
  return Lit;
}

} // namespace

// Usage errors return 2, a missing display 1; the wait commands return 0 when the condition is met
// and 1 when the timeout passes first.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: xprobe ping|owner|wait-owner|wait-painted ...\n");
    return 2;
  }
  xcb_connection_t* X = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(X) != 0) {
    std::fprintf(stderr, "xprobe: no X display\n");
    return 1;
  }
  // Only the first screen is used: its root is where ping listens and where wait-painted begins
  // its search.
  xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(X)).data;
  const std::string Command = argv[1];
  if (Command == "ping") {
    // Base 0 lets the window id be given in decimal or as 0x hex.
    return Ping(X, Screen, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
  }
  if (Command == "owner") {
    std::printf("%u\n", Owner(X, Atom(X, argv[2])));
    return 0;
  }
  // Polls every 2 ms until the owner is neither OLD nor none, or the deadline passes.
  if (Command == "wait-owner" && argc == 5) {
    const xcb_atom_t Selection = Atom(X, argv[2]);
    const auto Old = static_cast<xcb_window_t>(std::strtoul(argv[3], nullptr, 0));
    const double Deadline = Now() + std::atof(argv[4]);
    while (Now() < Deadline) {
      const xcb_window_t Current = Owner(X, Selection);
      if (Current != XCB_NONE && Current != Old) {
        std::printf("%.6f\n", Now());
        return 0;
      }
      Sleep(0.002);
    }
    return 1;
  }
  if (Command == "wait-painted" && argc == 6) {
    xcb_window_t Window = XCB_NONE;
    const auto Px = static_cast<int16_t>(std::atoi(argv[3]));
    const auto Py = static_cast<int16_t>(std::atoi(argv[4]));
    const double Deadline = Now() + std::atof(argv[5]);
    while (Now() < Deadline) {
      // The window is searched for only until found; after that only its pixel is checked, every
      // millisecond. Depth 2 searches three levels below the root.
      if (Window == XCB_NONE) {
        Window = Named(X, Screen->root, argv[2], 2);
      }
      if (Window != XCB_NONE && Painted(X, Window, Px, Py)) {
        std::printf("%.6f\n", Now());
        return 0;
      }
      Sleep(0.001);
    }
    return 1;
  }
  std::fprintf(stderr, "xprobe: unknown command %s\n", argv[1]);
  return 2;
}
