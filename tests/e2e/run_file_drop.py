#!/usr/bin/env python3
"""A file dragged from another program and dropped on a part of the page
that takes no drops leaves the application in place. The real program
under Xvfb; the drag is a real XDND drag from drag_source.c's window, made
with xdotool's pointer. Usage:
run_file_drop.py --velmo PROGRAM --close-window TOOL --drag-source PROGRAM --port PORT --out DIR
Exits with 0 when the application stays; otherwise says what went wrong."""

import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402
from page_server import PageServer  # noqa: E402
from program_case import Failure, expect, wait_for_report  # noqa: E402
from run_dialog import Lines  # noqa: E402
from run_session import WINDOW_TITLE, find_window, geometry, session_arguments  # noqa: E402

# The dropped file, a page that asks the test server for this address when
# it is shown: the request is the sign that the window went to the file.
SHOWN_MARK = "/app/dropped-file-shown"
STEPS = 12


def pointer(desktop, *steps):
    """Runs xdotool pointer commands, chained in one call."""
    desktop.run("xdotool", *[str(step) for step in steps], timeout=30)


def drag(desktop, source, lines, server, start, end):
    """Presses on the source, moves to `end` in small steps until the page
    has seen the drag and the window under the pointer accepts it, then
    releases. The drag source's last lines."""
    (x0, y0), (x1, y1) = start, end
    pointer(desktop, "mousemove", x0, y0, "mousedown", 1)
    path = []
    for step in range(1, STEPS + 1):
        path += ["mousemove", x0 + (x1 - x0) * step // STEPS, y0 + (y1 - y0) * step // STEPS, "sleep", "0.05"]
    pointer(desktop, *path)
    expect(lines.wait_for("drag-begin", 10) is not None, f"no drag began: {lines.all()}")
    # A little more movement for the page to see, until the target says it
    # would take the drop: only then does a release drop rather than cancel.
    seen = accepted = None
    for wiggle in range(20):
        pointer(desktop, "mousemove", x1 + wiggle % 2 * 4, y1, "sleep", "0.1")
        seen = seen or wait_for_report(server, "drag_seen", 0.2)
        accepted = next((line for line in reversed(lines.all()) if line.startswith("action ")), None)
        if seen is not None and accepted not in (None, "action 0"):
            break
    expect(seen is not None, f"the page never saw the drag; drag source said {lines.all()}")
    expect(accepted not in (None, "action 0"), f"the window never accepted the drop: {lines.all()}")
    pointer(desktop, "mouseup", 1)
    ended = lines.wait_for("drag-end", 15)
    expect(ended is not None, f"the drag did not end: {lines.all()}")
    return lines.all()


def main():
    parser = session_arguments()
    parser.add_argument("--drag-source", required=True)
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    with PageServer(args.port, mode="file_drop") as server, Desktop() as desktop:
        dropped = desktop.root / "home" / "dropped.html"
        dropped.write_text(f'<!doctype html><p>the dropped file</p><img src="{server.address(SHOWN_MARK)}">\n')
        stderr = open(out / "velmo.stderr", "wb")
        program = subprocess.Popen([args.velmo], env=desktop.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=stderr)
        source = subprocess.Popen([args.drag_source, dropped.as_uri()], env=desktop.env(),
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
        lines = Lines(source.stdout)
        try:
            loaded = wait_for_report(server, "loaded", 40)
            expect(loaded is not None and loaded["bridge"], f"the page did not load with its bridge: {loaded}")
            window = find_window(desktop, WINDOW_TITLE, 10)
            expect(window is not None, "no window")
            box = geometry(desktop, window)
            ready = lines.wait_for("ready ", 20)
            expect(ready is not None, f"the drag source did not show: {lines.all()}")
            start = tuple(int(value) for value in ready.split()[1:])
            end = (box["x"] + box["width"] // 2, box["y"] + box["height"] // 2)
            said = drag(desktop, source, lines, server, start, end)
            desktop.screenshot(out / "after_drop.png")
            # The mark: a press on the page after the drop; the page answers
            # five seconds later if it is still there. Where the drop is
            # carried out, the file's page replaces it well within that time
            # (the page reports leaving, the file's page asks for its mark).
            pointer(desktop, "mousemove", end[0], end[1], "click", 1)
            server.reports.wait_for(lambda report: report.get("kind") in ("still_here", "leaving"), 30)
            still = wait_for_report(server, "still_here", 0)
            desktop.screenshot(out / "still_here.png")
            reports = [item["report"] for item in server.reports.all()]
            expect(wait_for_report(server, "leaving", 0) is None,
                   f"the application's page was left after the drop (reports {reports}; drag source {said})")
            shown = [line for line in server.requests if SHOWN_MARK in line]
            expect(not shown, f"the window showed the dropped file ({shown})")
            expect(still is not None, f"the application's page did not stay after the drop (reports {reports})")
            expect(still["href"] == server.address(), f"the page is now {still['href']}")
            expect(still["answer"].get("settled"), f"the bridge did not answer: {still['answer']}")
            loads = [line for line in server.requests if line.startswith("GET /app/ ")]
            expect(len(loads) == 1, f"the application's page was loaded {len(loads)} times")
            desktop.run(args.close_window, window)
            code = program.wait(timeout=15)
            expect(code == 0, f"the window's close ended the program with status {code}")
            print(f"ok: a file dropped on the page left it in place ({', '.join(said)})")
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            print((out / "velmo.stderr").read_text(errors="replace")[-3000:], file=sys.stderr)
            return 1
        finally:
            for child in (program, source):
                if child.poll() is None:
                    child.kill()
                    child.wait()
            stderr.close()
            lines.join(timeout=5)
    return 0


if __name__ == "__main__":
    sys.exit(main())
