"""What the end-to-end drivers do with the program's own page as a user
would: copy the window's text (select all, copy, read the clipboard back
with read_selection.c), wait until the page with "Try again" is shown, and
press that button from the keyboard."""

import time


def copy_window_text(desktop, window, read_selection):
    """Selects everything in the window and copies it, as a user would with
    the keyboard; returns what the clipboard then holds."""
    desktop.run("xdotool", "windowfocus", "--sync", window)
    desktop.run("xdotool", "key", "--clearmodifiers", "ctrl+a")
    desktop.run("xdotool", "key", "--clearmodifiers", "ctrl+c")
    time.sleep(0.2)
    return desktop.run(read_selection, "CLIPBOARD").stdout


def wait_for_error_page(desktop, window, read_selection, timeout):
    """The window's text once it shows "Try again", or what it showed last
    when `timeout` seconds have passed."""
    text = ""
    deadline = time.monotonic() + timeout
    while window is not None and time.monotonic() < deadline and "Try again" not in text:
        time.sleep(0.5)
        text = copy_window_text(desktop, window, read_selection)
    return text


def press_try_again(desktop, window):
    """The button is the page's one focusable element: Tab, then Return."""
    desktop.run("xdotool", "windowfocus", "--sync", window)
    desktop.run("xdotool", "key", "--clearmodifiers", "Tab")
    desktop.run("xdotool", "key", "--clearmodifiers", "Return")
