#!/usr/bin/python3
"""The program's windows as a screen reader reads them over AT-SPI.

Starts the program, finds it on the accessibility bus and checks: the main
window is a frame titled "Routelark"; every control shown in it and in both
tool windows (opened through their menu items) has a name, a combo box one
that is more than its selected item; both tool windows are frames of their
own with their titles. Ends the program through File, Exit.
"""
import subprocess
import sys
import time

import pyatspi

INTERACTIVE = {"check box", "combo box", "text", "push button", "page tab", "radio button",
               "menu item", "list", "toggle button", "spin button", "entry"}
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def wait_for(find, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name and "routelark" in app.name.lower():
            return app
    return None


def windows(app):
    return {win.name: win for win in app if win is not None}


def shown_controls(node, found):
    for child in node:
        if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if child.getRoleName() in INTERACTIVE:
            found.append(child)
        shown_controls(child, found)
    return found


def items_of(combo):
    """The texts of a combo box's items, in the list it holds."""
    items = set()
    for child in combo:
        if child is not None:
            items.update(item.name for item in child if item is not None)
    return items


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


def main():
    program = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL)
    try:
        app = wait_for(application)
        if app is None:
            fail("the program never appeared on the accessibility bus")
            return
        main_window = wait_for(lambda: windows(app).get("Routelark"))
        if main_window is None:
            fail("no window named Routelark")
            return
        check_window(main_window, "Routelark")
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
