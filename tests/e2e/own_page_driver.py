"""What the end-to-end drivers do with the program's own page as a user
would: copy the window's text (select all, copy, read the clipboard back
with read_selection.c), wait until the page with "Try again" is shown, and
press that button from the keyboard."""

import ctypes
import ctypes.util
import time

COPY_BOUND = 3  # seconds for the window to take a copy; never a measured speed


def clear_clipboard(desktop):
    """Leaves the clipboard with no owner, so that a copy that has not been
    made yet reads as nothing, never as what an earlier copy left there."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(desktop.env()["DISPLAY"].encode())
    if not display:
        raise RuntimeError("cannot open the test's display")
    no_owner, now = 0, 0  # None, CurrentTime
    xlib.XSetSelectionOwner(display, xlib.XInternAtom(display, b"CLIPBOARD", 0), no_owner, now)
    xlib.XSync(display, 0)
    xlib.XCloseDisplay(display)


def copy_window_text(desktop, window, read_selection):
    """Selects everything in the window and copies it, as a user would with
    the keyboard; returns what the clipboard then holds: the copy's text
    once the window owns the clipboard, "" if it never takes the copy."""
    clear_clipboard(desktop)
    desktop.run("xdotool", "windowfocus", "--sync", window)
    desktop.run("xdotool", "key", "--clearmodifiers", "ctrl+a")
    desktop.run("xdotool", "key", "--clearmodifiers", "ctrl+c")
    deadline = time.monotonic() + COPY_BOUND
    while True:
        copied = desktop.run(read_selection, "CLIPBOARD")
        if copied.returncode == 0 or time.monotonic() > deadline:
            return copied.stdout if copied.returncode == 0 else ""
        time.sleep(0.1)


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
