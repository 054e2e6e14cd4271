// An X11 selection owner that never finishes a transfer, as a hung or
// dying program would; for the paste tests and bench/bigtext.
//   x11_stalled_owner SELECTION MODE
// takes SELECTION (CLIPBOARD, PRIMARY), prints "owned" and then, until its
// standard input closes:
//   silent   answers nothing at all
//   incr     offers UTF8_STRING, announces a long transfer of 100 MB for it
//            and never sends a piece
//   trickle  as incr, then sends one byte a second, never the end
//   vanish   as incr, then closes its connection (the owner is gone)
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* X, const char* Name) {
  xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
      X, xcb_intern_atom(X, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
  const xcb_atom_t Result = Reply != nullptr ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(Reply);
  return Result;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x11_stalled_owner SELECTION silent|incr|trickle|vanish\n");
    return 2;
  }
  const std::string Mode = argv[2];
  xcb_connection_t* X = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(X) != 0) {
    std::fprintf(stderr, "x11_stalled_owner: no X display\n");
    return 1;
  }
  const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(X)).data;
  const xcb_atom_t Selection = Atom(X, argv[1]);
  const xcb_atom_t Targets = Atom(X, "TARGETS");
  const xcb_atom_t Utf8 = Atom(X, "UTF8_STRING");
  const xcb_atom_t Incr = Atom(X, "INCR");
  const xcb_window_t Window = xcb_generate_id(X);
  xcb_create_window(X, XCB_COPY_FROM_PARENT, Window, Screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(X, Window, Selection, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* Owner =
      xcb_get_selection_owner_reply(X, xcb_get_selection_owner(X, Selection), nullptr);
  const bool Owned = Owner != nullptr && Owner->owner == Window;
  std::free(Owner);
  if (!Owned) {
    std::fprintf(stderr, "x11_stalled_owner: %s not taken\n", argv[1]);
    return 1;
  }
  std::printf("owned\n");
  std::fflush(stdout);

  // The requestor of a long transfer and the property it reads.
  xcb_window_t Reader = XCB_NONE;
  xcb_atom_t Property = XCB_NONE;
  bool Announced = false;
  double NextByte = 0;
  for (;;) {
    pollfd Fds[2] = {{xcb_get_file_descriptor(X), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    poll(Fds, 2, 100);
    if (Fds[1].revents != 0) {
      char Buffer[64];
      if (read(STDIN_FILENO, Buffer, sizeof Buffer) <= 0) {
        break;
      }
    }
    while (xcb_generic_event_t* Event = xcb_poll_for_event(X)) {
      const int Type = Event->response_type & 0x7F;
      if (Type == XCB_SELECTION_REQUEST && Mode != "silent") {
        const auto* Request = reinterpret_cast<xcb_selection_request_event_t*>(Event);
        xcb_selection_notify_event_t Notify{};
        Notify.response_type = XCB_SELECTION_NOTIFY;
        Notify.time = Request->time;
        Notify.requestor = Request->requestor;
        Notify.selection = Request->selection;
        Notify.target = Request->target;
        Notify.property = Request->property;
        if (Request->target == Targets) {
          const xcb_atom_t Offered[] = {Targets, Utf8};
          xcb_change_property(X, XCB_PROP_MODE_REPLACE, Request->requestor, Request->property,
                              XCB_ATOM_ATOM, 32, 2, Offered);
        } else if (Request->target == Utf8 && !Announced) {
          const uint32_t Size = 100'000'000;
          const uint32_t Mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
          xcb_change_window_attributes(X, Request->requestor, XCB_CW_EVENT_MASK, &Mask);
          xcb_change_property(X, XCB_PROP_MODE_REPLACE, Request->requestor, Request->property, Incr,
                              32, 1, &Size);
          Reader = Request->requestor;
          Property = Request->property;
          Announced = true;
        } else {
          Notify.property = XCB_NONE;
        }
        xcb_send_event(X, 0, Request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&Notify));
        xcb_flush(X);
        if (Announced && Mode == "vanish") {
          xcb_disconnect(X);
          std::free(Event);
          // Gone from the display; waits for its end as the others do.
          char Buffer[64];
          while (read(STDIN_FILENO, Buffer, sizeof Buffer) > 0) {
          }
          return 0;
        }
      } else if (Type == XCB_PROPERTY_NOTIFY && Mode == "trickle") {
        const auto* Changed = reinterpret_cast<xcb_property_notify_event_t*>(Event);
        // The reader took the last piece: the next one comes in a second.
        if (Changed->window == Reader && Changed->atom == Property &&
            Changed->state == XCB_PROPERTY_DELETE && NextByte == 0) {
          NextByte = Now() + 1.0;
        }
      }
      std::free(Event);
    }
    if (NextByte != 0 && Now() >= NextByte) {
      xcb_change_property(X, XCB_PROP_MODE_REPLACE, Reader, Property, Utf8, 8, 1, "a");
      xcb_flush(X);
      NextByte = 0;
    }
    if (xcb_connection_has_error(X) != 0) {
      return 1;
    }
  }
  xcb_disconnect(X);
  return 0;
}
