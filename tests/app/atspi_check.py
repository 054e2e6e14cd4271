#!/usr/bin/env python3
"""The program as a screen reader meets it, through the AT-SPI bus.

Run under a private session bus and an X display (see tests/app/CMakeLists.txt):
starts the program with accessibility on, walks its accessibility tree with
pyatspi, finds the four buttons with their press actions and keys and the
three named text areas, presses Encode through its action and checks that
the status line reads the message and that the change was announced.
Everything that waits for the program retries until a deadline.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE_SECONDS = 60
STATUS_TEXT = "The Result has been placed to the ClipBoard!"
BUTTONS = {"Encode": "e", "Decode": "d", "License": "l", "About": "a"}
TEXT_AREAS = ["Source", "Result", "Terms of use"]
# The events of the status line that tell a screen reader its text changed.
EVENTS = [
    "object:property-change:accessible-name",
    "object:state-changed:showing",
    "object:text-changed",
    "object:announcement",
]


class Failure(Exception):
    pass


def pump(seconds=0.05):
    """Lets the bus deliver what is waiting, events included."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(what, probe, deadline):
    """Retries probe until it gives something other than None."""
    last_error = None
    while time.monotonic() < deadline:
        try:
            result = probe()
            if result is not None:
                return result
        except Failure:
            raise
        except Exception as error:  # the tree can change under a walk
            last_error = error
        pump()
    raise Failure(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))


def program_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node, found):
    found.append(node)
    for child in node:
        if child is not None:
            walk(child, found)
    return found


def describe(node):
    return f"{node.getRoleName()} {node.name!r}"


def check(program):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([program], env=env)
    try:
        deadline = time.monotonic() + DEADLINE_SECONDS

        def started():
            # A program that ended at start-up will never come onto the bus.
            if process.poll() is not None:
                raise Failure(f"the program ended with exit code {process.returncode}")
            return program_app(process.pid)

        app = wait_for("the program on the bus", started, deadline)

        def complete_tree():
            nodes = walk(app, [])
            names = {n.name for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
            return nodes if set(BUTTONS) <= names else None

        nodes = wait_for("the four buttons", complete_tree, deadline)

        buttons = {}
        for node in nodes:
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name in BUTTONS:
                buttons[node.name] = node
        for name, key in BUTTONS.items():
            action = buttons[name].queryAction()
            if action.nActions < 1:
                raise Failure(f"button {name} has no action")
            binding = action.getKeyBinding(0)
            print(f"button {name}: action {action.getName(0)!r}, key {binding!r}")
            if "alt" not in binding.lower() or not binding.lower().endswith(key):
                raise Failure(f"button {name} has the key {binding!r}, not Alt+{key.upper()}")

        texts = {n.name: n for n in nodes if n.name in TEXT_AREAS}
        for name in TEXT_AREAS:
            if name not in texts:
                raise Failure(f"no text area named {name!r} among "
                              + ", ".join(describe(n) for n in nodes))
            node = texts[name]
            if node.getRole() not in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                raise Failure(f"{name!r} is a {node.getRoleName()}, not a text")
            print(f"text area {name}: {node.getRoleName()}")
        source = texts["Source"].queryText()
        if source.getText(0, -1) != "Source URL":
            raise Failure(f"the source box reads {source.getText(0, -1)!r}")

        statuses = [n for n in nodes if n.getRole() == pyatspi.ROLE_STATUS_BAR]
        if len(statuses) != 1:
            raise Failure(f"{len(statuses)} status lines")
        status = statuses[0]

        heard = []

        def listen(event):
            try:
                if event.source.getRole() == pyatspi.ROLE_STATUS_BAR:
                    heard.append((event.type, event.detail1, event.any_data))
            except Exception:
                pass

        pyatspi.Registry.registerEventListener(listen, *EVENTS)
        pump(0.5)

        buttons["Encode"].queryAction().doAction(0)
        wait_for("the status message",
                 lambda: True if status.name == STATUS_TEXT else None, deadline)
        print(f"status line: {status.name!r}")
        wait_for("an event of the status line", lambda: True if heard else None, deadline)
        pump(0.5)
        for event in heard:
            print(f"status line event: {event[0]} {event[1]} {event[2]!r}")

        result = texts["Result"].queryText()
        if result.getText(0, -1) != "Source+URL\n":
            print(f"result area: {result.getText(0, -1)!r}")
            if not result.getText(0, -1).startswith("Source+URL"):
                raise Failure("the result area does not hold the result")
        pyatspi.Registry.deregisterEventListener(listen, *EVENTS)
        check_text_events(texts, deadline)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


TEXT_EVENTS = [
    "object:text-changed:insert",
    "object:text-changed:delete",
    "object:text-caret-moved",
    "object:text-selection-changed",
]


def check_text_events(texts, deadline):
    """What a screen reader hears as text is typed, the caret moves and a
    selection is made, and the boundaries it asks for."""
    heard = []

    def listen(event):
        try:
            if event.source.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                heard.append((event.type, event.source.name, event.detail1, event.any_data))
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(listen, *TEXT_EVENTS)
    pump(0.5)
    source = texts["Source"]
    if source.queryEditableText() is None:
        raise Failure("the source box offers no editable text")
    source.queryEditableText().insertText(0, "x", 1)
    source.queryText().setCaretOffset(3)
    source.queryText().setSelection(0, 0, 2)

    def expect(kind, detail=None):
        def found():
            for event in heard:
                if event[0].startswith(kind) and event[1] == "Source" and (
                        detail is None or event[2] == detail):
                    return event
            return None
        print(f"heard {wait_for(kind, found, deadline)}")

    expect("object:text-changed:insert", 0)
    expect("object:text-caret-moved", 3)
    expect("object:text-selection-changed")
    pyatspi.Registry.deregisterEventListener(listen, *TEXT_EVENTS)

    # Boundaries answer at once whatever the text holds; lines are rows.
    result = texts["Result"]
    for content in ["+", "\U0001F600", "a\u0301b c"]:
        result.queryEditableText().setTextContents(content)
        wait_for("the new result text",
                 lambda: True if result.queryText().getText(0, -1) == content else None, deadline)
        start = time.monotonic()
        word = result.queryText().getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)
        char = result.queryText().getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_CHAR)
        print(f"{content!r}: word {word}, character {char}, {time.monotonic() - start:.3f} s")
        if content[0] == "a" and char[0] != "a\u0301":
            raise Failure(f"the character at 0 of {content!r} is {char[0]!r}")
    result.queryEditableText().setTextContents("word " * 400)
    line = wait_for("a wrapped result", lambda: (
        lambda l: l if l[2] > 0 else None)(result.queryText().getTextAtOffset(
            0, pyatspi.TEXT_BOUNDARY_LINE_START)), deadline)
    print(f"first line of a wrapped result: {line[1]}..{line[2]}")
    if not 0 < line[2] < 400:
        raise Failure(f"the first line of a wrapped result runs to {line[2]}, not its row's end")


def main():
    if len(sys.argv) != 2:
        print("usage: atspi_check.py PROGRAM", file=sys.stderr)
        return 2
    try:
        check(sys.argv[1])
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print("the program reads well through AT-SPI")
    return 0


if __name__ == "__main__":
    sys.exit(main())
