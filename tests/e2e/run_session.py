#!/usr/bin/env python3
"""Runs Velmo once under Xvfb against the test page served on loopback and
writes what was observed (window geometry, the page's reports, the exit
status) to a JSON file that the checks read."""

import argparse
import json
import pathlib
import re
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402
from page_server import PageServer, Reports  # noqa: E402

WINDOW_TITLE = "Velmo"
SHRINK_TO = (100, 100)


def geometry(desktop, window):
    info = desktop.run("xwininfo", "-id", window).stdout
    fields = {}
    for key, name in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                      ("width", "Width"), ("height", "Height")):
        match = re.search(rf"^\s*{name}:\s*(-?\d+)", info, re.MULTILINE)
        fields[key] = int(match.group(1)) if match else None
    return fields


def find_window(desktop, title, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = desktop.run("xdotool", "search", "--onlyvisible", "--name",
                            f"^{re.escape(title)}$").stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    return None


def icon_sizes(desktop, window):
    """The sizes of the icons the window offers (_NET_WM_ICON)."""
    listing = desktop.run("xprop", "-id", window, "_NET_WM_ICON").stdout
    return [[int(w), int(h)] for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", listing)]


def minimum_size_hint(desktop, window):
    """The minimum size the window asks the window manager for, or None."""
    hints = desktop.run("xprop", "-id", window, "WM_NORMAL_HINTS").stdout
    match = re.search(r"minimum size: (\d+) by (\d+)", hints)
    return [int(match.group(1)), int(match.group(2))] if match else None


def geometry_after_resize(desktop, window, size, timeout):
    """Resizes the window from outside, as a window manager would, and
    returns its geometry once the program has answered: a window that keeps
    a minimum size asks to grow back. Without an answer in time, the size
    the window was given."""
    before = geometry(desktop, window)
    desktop.run("xdotool", "windowsize", window, *map(str, size))
    deadline = time.monotonic() + timeout
    while True:
        reading = geometry(desktop, window)
        answered = (reading["width"], reading["height"]) not in (size, (before["width"], before["height"]))
        if answered or time.monotonic() >= deadline:
            return reading
        time.sleep(0.05)


def wait_for_page(server, program, timeout):
    """Waits until the page reports that it is done, or the program ends."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and program.poll() is None:
        if server.reports.wait_for(lambda report: report.get("kind") == "done", 0.5):
            return True
    return False


def session_arguments():
    """The arguments every session driver takes: the program under test, the
    tool that closes its window, the frontend's loopback port and the folder
    for what was observed."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--velmo", required=True)
    parser.add_argument("--close-window", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--out", required=True)
    return parser


def main():
    args = session_arguments().parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    results = {"window": None}

    reports = Reports()
    with PageServer(0, mode="other", reports=reports) as other, \
            PageServer(args.port, reports=reports, other_origin=other.address("/other/")) as server, \
            Desktop() as desktop:
        results["frontend"] = server.address()
        results["other_origin"] = other.address("/other/")
        screen = desktop.run("xwininfo", "-root").stdout
        results["screen"] = {
            "width": int(re.search(r"Width:\s*(\d+)", screen).group(1)),
            "height": int(re.search(r"Height:\s*(\d+)", screen).group(1)),
        }
        stdout = open(out / "velmo.stdout", "wb")
        stderr = open(out / "velmo.stderr", "wb")
        program = subprocess.Popen([args.velmo], env=desktop.env(), stdin=subprocess.DEVNULL,
                                   stdout=stdout, stderr=stderr)
        try:
            results["page_done"] = wait_for_page(server, program, 40)
            window = find_window(desktop, WINDOW_TITLE, 10)
            if window is not None:
                results["window"] = geometry(desktop, window)
                results["icon_sizes"] = icon_sizes(desktop, window)
                desktop.screenshot(out / "window.png")
                results["minimum_size_hint"] = minimum_size_hint(desktop, window)
                results["shrunk"] = geometry_after_resize(desktop, window, SHRINK_TO, 10)
                desktop.run(args.close_window, window)
            results["data_folders"] = {
                kind: sorted(entry.name for entry in (desktop.root / kind).iterdir())
                for kind in ("data", "cache")}
            try:
                results["exit_code"] = program.wait(timeout=15)
            except subprocess.TimeoutExpired:
                results["exit_code"] = None
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
            stdout.close()
            stderr.close()
        desktop.require_display_opened((out / "velmo.stderr").read_text(errors="replace"))
        results["reports"] = [item["report"] for item in reports.all()]
        results["requests"] = server.requests + other.requests

    results["stdout"] = (out / "velmo.stdout").read_text(errors="replace")
    results["stderr"] = (out / "velmo.stderr").read_text(errors="replace")
    (out / "results.json").write_text(json.dumps(results, indent=2))
    print(json.dumps({key: results[key] for key in ("window", "exit_code")}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
