#!/usr/bin/env python3
"""Reads the clipboard's text as a GTK program pastes it, and writes it to
standard output as UTF-8.

Usage: clipboard_reader.py 3|4   (the GTK major version)

On Wayland a client sees the clipboard only while one of its windows is
active, so the reader shows a small window and waits for the text to come;
on X11 it asks the owner straight away. Ends with 1 and a line on stderr
when no text comes within the deadline.
"""
import os
import sys

import gi

DEADLINE_MS = 20000

version = sys.argv[1] if len(sys.argv) == 2 else ""
if version not in ("3", "4"):
    print("usage: clipboard_reader.py 3|4", file=sys.stderr)
    sys.exit(2)
os.environ.setdefault("NO_AT_BRIDGE", "1")
os.environ.setdefault("GTK_A11Y", "none")
gi.require_version("Gtk", version + ".0")
gi.require_version("Gdk", version + ".0")
from gi.repository import GLib, Gdk, Gtk  # noqa: E402

loop = GLib.MainLoop()
outcome = {"text": None, "error": "no text on the clipboard within the deadline"}


def finish(text=None, error=None):
    outcome["text"], outcome["error"] = text, error
    loop.quit()
    return False


if version == "3":
    Gtk.init([])
    window = Gtk.Window(title="clipboard reader")
    window.show_all()
    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)

    def poll():
        if clipboard.wait_is_text_available():
            text = clipboard.wait_for_text()
            if text is not None:
                return finish(text)
        return True

else:
    Gtk.init()
    window = Gtk.Window(title="clipboard reader")
    window.present()
    clipboard = Gdk.Display.get_default().get_clipboard()
    pending = {"reading": False}

    def done(source, result):
        pending["reading"] = False
        try:
            text = source.read_text_finish(result)
        except GLib.Error as error:
            outcome["error"] = error.message
            return
        if text is not None:
            finish(text)

    def poll():
        formats = clipboard.get_formats()
        if not pending["reading"] and formats.contain_gtype(GObject_TYPE_STRING):
            pending["reading"] = True
            clipboard.read_text_async(None, done)
        return True

    from gi.repository import GObject  # noqa: E402

    GObject_TYPE_STRING = GObject.TYPE_STRING

GLib.timeout_add(50, poll)
GLib.timeout_add(DEADLINE_MS, finish, None, outcome["error"])
loop.run()
if outcome["text"] is None:
    print(f"clipboard_reader (GTK {version}): {outcome['error']}", file=sys.stderr)
    sys.exit(1)
sys.stdout.buffer.write(outcome["text"].encode("utf-8"))
