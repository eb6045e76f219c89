#!/usr/bin/env python3
"""Shows the missing-runtime dialog under Xvfb: a window titled "Error"
appears with the standard error icon, a click on its link is reported and
leaves it open, and its OK button closes it. Usage: run_dialog.py DIALOG-PROGRAM"""

import pathlib
import subprocess
import sys
import threading

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402
from run_session import find_window, geometry  # noqa: E402

DOWNLOAD_PAGE = "https://packages.debian.org/libwebkit2gtk-4.1-0"
ERROR_ICON = "dialog-error"


class Lines:
    """The program's output lines, awaited as they arrive."""

    def __init__(self, stream):
        self._lines = []
        self._changed = threading.Condition()
        self._reader = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._reader.start()

    def _read(self, stream):
        for line in stream:
            with self._changed:
                self._lines.append(line.rstrip("\n"))
                self._changed.notify_all()

    def all(self):
        with self._changed:
            return list(self._lines)

    def wait_for(self, prefix, timeout):
        """The first line that starts with prefix, or None."""
        def found():
            return next((line for line in self._lines if line.startswith(prefix)), None)
        with self._changed:
            self._changed.wait_for(lambda: found() is not None, timeout)
            return found()

    def join(self, timeout):
        self._reader.join(timeout)


def point(line):
    """The screen point of an "X-at x y" line."""
    _, x, y = line.split()
    return x, y


def click(desktop, x, y):
    desktop.run("xdotool", "mousemove", x, y, "click", "1")


def main():
    failures = []
    box, status = None, None
    with Desktop() as desktop:
        program = subprocess.Popen([sys.argv[1]], env=desktop.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, text=True)
        lines = Lines(program.stdout)
        try:
            if lines.wait_for("shown", 20) is None:
                print(f"FAILED: the dialog was not shown; output {lines.all()}", file=sys.stderr)
                return 1
            window = find_window(desktop, "Error", 5)
            if window is None:
                print("FAILED: no window titled 'Error'", file=sys.stderr)
                return 1
            box = geometry(desktop, window)
            desktop.screenshot(pathlib.Path.cwd() / "dialog.png")
            if f"icon {ERROR_ICON}" not in lines.all():
                failures.append(f"the dialog shows no {ERROR_ICON!r} icon: {lines.all()}")
            link_at, ok_at = lines.wait_for("link-at ", 0), lines.wait_for("ok-at ", 0)
            if link_at is None or ok_at is None:
                print(f"FAILED: the dialog has no link or no OK button: {lines.all()}", file=sys.stderr)
                return 1
            click(desktop, *point(link_at))
            if lines.wait_for("link ", 10) != f"link {DOWNLOAD_PAGE}":
                failures.append(f"a click on the link was not reported: {lines.all()}")
            if find_window(desktop, "Error", 1) is None:
                failures.append("the dialog closed on the link's click")
            click(desktop, *point(ok_at))
            status = program.wait(timeout=10)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        lines.join(timeout=5)
    if status != 0 or "closed" not in lines.all():
        failures.append(f"status {status}, output {lines.all()!r}")
    if failures:
        print("FAILED: " + "; ".join(failures), file=sys.stderr)
        return 1
    print(f"ok: dialog 'Error' {box['width']}x{box['height']} with the error icon; "
          "the link reported and the dialog kept; OK closed it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
