#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""The program's windows as a screen reader reads them over AT-SPI.

Starts the program, finds it on the accessibility bus and checks: the main
window is a frame titled "Routelark"; every control shown in it and in both
tool windows (opened through their menu items) has a name, a combo box one
that is more than its selected item; every combo box reads out its selected
item as its text and holds the list of its items, and a new pick is told
with the item; after a dialog the focus is back on the control that had
it; a rebuild tells the focus once, on the new box, and never from a
control that is gone; after it each part of the form lists its controls
row by row, left to right, the Single Stage Dialing row last; both
tool windows are frames of their own with their titles. Ends the program
through File, Exit.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

INTERACTIVE = {"check box", "combo box", "text", "push button", "page tab", "radio button",
               "menu item", "list", "toggle button", "spin button", "entry"}
FORM_CONTROLS = {"check box", "combo box", "text", "label", "entry"}
ROW_TOLERANCE = 8  # pixels between the middles of controls in one row
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def pump():
    """Delivers the events that have arrived to the listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(find, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        found = find()
        if found:
            return found
        time.sleep(0.1)
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name and "routelark" in app.name.lower():
            return app
    return None


def windows(app):
    return {win.name: win for win in app if win is not None}


def showing(node):
    return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)


def walk_shown(node, found, roles):
    for child in node:
        if not showing(child):
            continue
        if child.getRoleName() in roles:
            found.append(child)
        walk_shown(child, found, roles)
    return found


def shown_controls(node, found, roles=INTERACTIVE):
    # A tool window fills in parts of itself a moment after it opens (the
    # findings, the builder's test calls); a walk that meets a control
    # replaced meanwhile starts again once the window has settled.
    for attempt in range(10):
        try:
            return walk_shown(node, list(found), roles)
        except GLib.GError as error:
            if "No such object path" not in str(error) or attempt == 9:
                raise
            time.sleep(0.5)


def find_shown(node, role, name):
    for control in shown_controls(node, [], {role}):
        if control.name == name:
            return control
    return None


def items_of(combo):
    """The texts of a combo box's items, in the list it holds."""
    items = []
    for child in combo:
        if child is not None and child.getRoleName() == "list":
            items.extend(item.name for item in child if item is not None)
    return items


def text_of(control):
    try:
        return control.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def check_combo_box(combo, title):
    name, items, text = combo.name, items_of(combo), text_of(combo)
    if not items:
        fail(f"{title}: combo box {name!r} holds no list of items")
    if text is None:
        fail(f"{title}: combo box {name!r} has no text")
    elif text and text not in items:
        fail(f"{title}: combo box {name!r} reads {text!r}, no item of {items}")


def check_window(win, title):
    if win.getRoleName() != "frame":
        fail(f"{title}: role {win.getRoleName()!r}, not a frame")
    controls = shown_controls(win, [])
    if len(controls) < 3:
        fail(f"{title}: only {len(controls)} controls found")
    for control in controls:
        role, name = control.getRoleName(), control.name
        if not name.strip():
            fail(f"{title}: a {role} without a name")
        elif role == "combo box" and name in items_of(control):
            fail(f"{title}: combo box named only by its item {name!r}")
        if role == "combo box":
            check_combo_box(control, title)
    print(f"{title}: {len(controls)} controls, role {win.getRoleName()}")


def menu_item(app, text):
    def search(node):
        for child in node:
            if child is None:
                continue
            if child.getRoleName() == "menu item" and child.name == text:
                return child
            found = search(child)
            if found:
                return found
        return None
    return search(app)


MAIN = {}  # the main window's frame on the bus, once found
FOCUS_NEWS = None  # every focus event from the start: the program learns of a listener late


def activate(frame):
    """Asks the window manager to bring the window to the front, as a click
    on it would, and waits until the program says it is there."""
    def activated():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{frame.name}$"],
                               capture_output=True, text=True, check=False, timeout=20)
        for window in found.stdout.split():
            subprocess.run(["xdotool", "windowactivate", "--sync", window],
                           capture_output=True, check=False, timeout=20)
        return wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 1)
    return wait_for(activated, 10)


def activate_main_window():
    if not activate(MAIN["frame"]):
        active = subprocess.run(["xdotool", "getactivewindow", "getwindowname"],
                                capture_output=True, text=True, check=False, timeout=20)
        fail("the window manager never brought the main window to the front; in front: "
             f"{active.stdout.strip()!r}, windows: {[w.name for w in MAIN['frame'].parent]}")


def press_keys(*keys):
    """Keys typed into the main window, through the X server."""
    activate_main_window()
    subprocess.run(["xdotool", "key", *keys], check=False, timeout=20)


class Events:
    """The events of some kinds that the program sends while listening."""

    def __init__(self, *kinds):
        self.kinds = kinds
        self.seen = []
        pyatspi.Registry.registerEventListener(self.seen.append, *kinds)

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self.seen.append, *self.kinds)


def focused(control):
    return control.getState().contains(pyatspi.STATE_FOCUSED)


def focus(control):
    activate_main_window()
    control.queryComponent().grabFocus()
    return wait_for(lambda: focused(control), 10)


def check_pick_is_told(win):
    combo = find_shown(win, "combo box", "Primary Line")
    if combo is None:
        fail("no combo box Primary Line")
        return
    before = text_of(combo)
    if not focus(combo):
        fail("Primary Line takes no focus")
        return
    events = Events("object:text-changed")
    press_keys("Up")
    told = wait_for(lambda: [e for e in events.seen if e.type.endswith(":insert")
                             and e.source.name == "Primary Line"], 10)
    after = text_of(combo)
    if after == before:
        fail(f"Primary Line still reads {before!r} after Up")
    elif not told or told[-1].any_data != after:
        fail(f"the pick of {after!r} in Primary Line was not told: {[e.any_data for e in told or []]}")
    events.stop()
    press_keys("Down")  # the form as it was, so that Exit asks nothing
    wait_for(lambda: text_of(combo) == before, 10)


def check_focus_after_dialog(app, win):
    box = find_shown(win, "check box", "Single Stage Dialing")
    device = find_shown(win, "combo box", "Device model")
    item = menu_item(app, "Defaults")
    if box is None or device is None or item is None:
        fail("no Single Stage Dialing box, Device box or Defaults item")
        return
    if not focus(box):
        fail("Single Stage Dialing takes no focus")
        return
    item.queryAction().doAction(0)
    no = wait_for(lambda: find_shown(app, "push button", "No"))
    if no is None:
        fail("Defaults asked nothing")
        return
    no.queryAction().doAction(0)
    wait_for(lambda: find_shown(app, "push button", "No") is None, 10)
    activate_main_window()
    if not wait_for(lambda: focused(box), 10):
        where = "the Device box" if focused(device) else "elsewhere"
        fail(f"after the Defaults box the focus is {where}, not on Single Stage Dialing")


def check_outcome_is_told(win):
    """Test Dialing tells each new outcome while the focus stays in Keys."""
    keys = find_shown(win, "text", "Keys to dial")
    if keys is None or not activate(win):
        fail("Test Dialing: no Keys field in front")
        return
    keys.queryComponent().grabFocus()
    if not wait_for(lambda: focused(keys), 10):
        fail("Test Dialing: Keys takes no focus")
        return
    events = Events("object:text-changed")
    subprocess.run(["xdotool", "type", "--delay", "50", "411"], check=False, timeout=20)
    wait_for(lambda: text_of(keys) == "411", 10)
    pump()
    events.stop()
    outcomes = [status for status in shown_controls(win, [], {"status bar"})
                if status.description == "Outbound call outcome"]
    if not outcomes:
        fail("Test Dialing: no outcome line a screen reader watches")
        return
    told = [e.any_data for e in events.seen
            if e.type.endswith(":insert") and e.source.getRoleName() == "status bar"]
    if not told or told[-1] != text_of(outcomes[0]) or told[-1] != outcomes[0].name:
        fail(f"Test Dialing: the outcome {outcomes[0].name!r} was not told: {told}")
    if not focused(keys):
        fail("Test Dialing: telling the outcome moved the focus")


def role_or_gone(control):
    try:
        return control.getRoleName()
    except Exception:  # the bus answers that no such object exists
        return "gone"


def place(control):
    extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.y + extents.height // 2, extents.x


def check_reading_order(node, title):
    """The form's controls under each node, row by row, left to right."""
    previous = None
    for child in node:
        if not showing(child):
            continue
        if child.getRoleName() in FORM_CONTROLS:
            middle, x = place(child)
            if previous is not None:
                last_middle, last_x, last_name = previous
                if middle < last_middle - ROW_TOLERANCE or (
                        abs(middle - last_middle) <= ROW_TOLERANCE and x < last_x):
                    fail(f"{title}: {child.name!r} is read after {last_name!r}, which stands "
                         "after it")
            previous = (middle, x, child.name)
        check_reading_order(child, title)


def check_rebuild(win):
    box = find_shown(win, "check box", "SP2")
    if box is None or not focus(box):
        fail("no trunk box SP2 to tick")
        return
    for _ in range(2):  # ticked and unticked again: the form is as it was
        ticked = box.getState().contains(pyatspi.STATE_CHECKED)
        start = len(FOCUS_NEWS.seen)
        box.queryAction().doAction(0)

        # The panels are rebuilt in place; the box keeps the focus.
        def rebuilt():
            now = find_shown(win, "check box", "SP2")
            return (now is not None and focused(now)
                    and now.getState().contains(pyatspi.STATE_CHECKED) != ticked and now)
        box = wait_for(rebuilt, 10)
        if not box:
            fail("ticking SP2 rebuilt no panel that kept the focus on it")
            return
        wait_for(lambda: False, 1)  # the rest of the news
        # The focus stays where it was: it is told at most once, on the box,
        # and never from a control that is gone by the time a screen reader
        # asks it.
        roles = [role_or_gone(e.source) for e in FOCUS_NEWS.seen[start:]]
        if "gone" in roles or roles.count("check box") > 1:
            fail(f"the rebuild told the focus from {roles}, not at most once from the SP2 box")
    check_reading_order(win, "Routelark after a rebuild")
    singles = [find_shown(win, role, name) for role, name in (
        ("check box", "Single Stage Dialing"), ("combo box", "Single Stage Dialing Trunk"))]
    ports = find_shown(win, "check box", "SP1")
    order = [c for c in shown_controls(win, [], {"check box", "combo box"})]
    if None in singles or ports is None:
        fail("the Single Stage Dialing row or the SP1 box is missing")
    elif not order.index(ports) < order.index(singles[0]) < order.index(singles[1]):
        fail("the Single Stage Dialing row is not read after the port panel")


def main():
    # What the program prints goes to this run's folder.
    with open(os.path.join(os.environ["ROUTELARK_ATSPI_RUNTIME"], "program.log"), "wb") as log:
        program = subprocess.Popen([sys.argv[1]], stdout=log)
    try:
        app = wait_for(application)
        if app is None:
            fail("the program never appeared on the accessibility bus")
            return
        main_window = wait_for(lambda: windows(app).get("Routelark"))
        if main_window is None:
            fail("no window named Routelark")
            return
        MAIN["frame"] = main_window
        global FOCUS_NEWS
        FOCUS_NEWS = Events("focus:")
        check_window(main_window, "Routelark")
        check_pick_is_told(main_window)
        check_focus_after_dialog(app, main_window)
        check_rebuild(main_window)
        for title in ("Preview Output", "Test Dialing", "Rule Builder"):
            item = menu_item(app, title)
            if item is None:
                fail(f"no menu item {title}")
                continue
            item.queryAction().doAction(0)
            window = wait_for(lambda: windows(app).get(title))
            if window is None:
                fail(f"{title} is no window of its own")
                continue
            check_window(window, title)
            if title == "Test Dialing":
                check_outcome_is_told(window)
        exit_item = menu_item(app, "Exit")
        if exit_item is not None:
            exit_item.queryAction().doAction(0)
        program.wait(timeout=20)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


main()
sys.exit(1 if failures else 0)
