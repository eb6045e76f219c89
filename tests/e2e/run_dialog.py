#!/usr/bin/env python3
"""Shows the missing-runtime dialog under Xvfb: a window titled "Error"
appears, a click on its link is reported and leaves it open, and its OK
button closes it. Usage: run_dialog.py DIALOG-PROGRAM"""

import pathlib
import subprocess
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402
from run_session import find_window, geometry  # noqa: E402

DOWNLOAD_PAGE = "https://developer.microsoft.com/en-us/microsoft-edge/webview2/"


def click(desktop, x, y):
    desktop.run("xdotool", "mousemove", str(x), str(y), "click", "1")


def wait_for_line(lines, prefix, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if any(line.startswith(prefix) for line in lines):
            return True
        time.sleep(0.05)
    return False


def main():
    with Desktop() as desktop:
        program = subprocess.Popen([sys.argv[1]], env=desktop.env(), stdout=subprocess.PIPE, text=True)
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(program.stdout), daemon=True)
        reader.start()
        failures = []
        try:
            window = find_window(desktop, "Error", 20)
            if window is None:
                print("FAILED: no window titled 'Error'", file=sys.stderr)
                return 1
            time.sleep(0.5)
            desktop.screenshot(pathlib.Path.cwd() / "dialog.png")
            box = geometry(desktop, window)
            # The link is the text's second paragraph, wrapped over two lines
            # near the top of the dialog; try the spots where it lies.
            for dx, dy in ((150, 65), (340, 48), (200, 70)):
                click(desktop, box["x"] + dx, box["y"] + dy)
                if wait_for_line(lines, "link ", 1):
                    break
            if not any(line == f"link {DOWNLOAD_PAGE}\n" for line in lines):
                failures.append(f"a click on the link was not reported: {lines}")
            if find_window(desktop, "Error", 1) is None:
                failures.append("the dialog closed on the link's click")
            # The OK button spans the dialog's bottom edge.
            click(desktop, box["x"] + box["width"] // 2, box["y"] + box["height"] - 12)
            status = program.wait(timeout=10)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        reader.join(timeout=5)
    if status != 0 or "closed\n" not in lines:
        failures.append(f"status {status}, output {lines!r}")
    if failures:
        print("FAILED: " + "; ".join(failures), file=sys.stderr)
        return 1
    print(f"ok: dialog 'Error' {box['width']}x{box['height']}; the link reported and the dialog kept; OK closed it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
