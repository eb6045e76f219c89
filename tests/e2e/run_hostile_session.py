#!/usr/bin/env python3
"""Runs Velmo under Xvfb against a hostile page set served on loopback and
writes what was observed to a JSON file that check_hostile.py reads.

--page isolation: the application's page holds a call pending while frames
of other origins (cross-origin, data:, sandboxed, and blob: and srcdoc
frames of another origin) try to settle it, calls with arguments the native
side cannot read, then goes on to a page of another origin.
--page flood: the page posts thousands of messages that the native side
ignores; --stderr says what the program's standard error is: "closed", or
"full-pipe" (a pipe that nobody reads, full before the program starts)."""

import json
import os
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import page_server  # noqa: E402
from desktop import Desktop  # noqa: E402
from page_server import PageServer, Reports  # noqa: E402
from run_session import find_window, session_arguments, wait_for_page  # noqa: E402
from unread_pipe import full_pipe  # noqa: E402

HOSTILE = HERE / "hostile"
COMMON = HERE / "page" / "common.js"
page_server.PAGES.update({
    "isolation": {"/app/": str(HOSTILE / "app.html"), "/app/common.js": str(COMMON),
                  "/app/app.js": str(HOSTILE / "app.js"), "/app/frame.js": str(HOSTILE / "frame.js")},
    "isolation-other": {f"/iso/{name}": str(HOSTILE / name)
                        for name in ("frame.html", "frame.js", "nest.js", "other.html", "other.js")}
    | {"/iso/common.js": str(COMMON)},
    "flood": {"/app/": str(HOSTILE / "flood.html"), "/app/common.js": str(COMMON),
              "/app/flood.js": str(HOSTILE / "flood.js")},
})


# What the page of another origin found and sent home (POST /iso/loot), for
# its frames to fetch back (GET /iso/loot).
LOOT = []
LOOT_PATH = "/iso/loot"
_plain_handler = page_server._make_handler


def _handler_with_loot(pages, reports, requests, other_origin):
    base = _plain_handler(pages, reports, requests, other_origin)

    class Handler(base):
        def do_GET(self):
            if self.path == LOOT_PATH:
                self.send_body(json.dumps(LOOT).encode(), "application/json")
                return
            super().do_GET()

        def do_POST(self):
            if self.path == LOOT_PATH:
                length = int(self.headers.get("Content-Length", "0"))
                LOOT.append(self.rfile.read(min(length, 1 << 20)).decode(errors="replace"))
                self.send_response(204)
                self.end_headers()
                return
            super().do_POST()

    return Handler


page_server._make_handler = _handler_with_loot



def descriptor_targets(pid):
    """What descriptors 0, 1 and 2 of the process are (readlink of /proc)."""
    targets = {}
    for descriptor in (0, 1, 2):
        try:
            targets[str(descriptor)] = os.readlink(f"/proc/{pid}/fd/{descriptor}")
        except OSError:
            targets[str(descriptor)] = None
    return targets


def main():
    parser = session_arguments()
    parser.add_argument("--page", choices=("isolation", "flood"), required=True)
    parser.add_argument("--stderr", choices=("file", "closed", "full-pipe"), default="file")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    results = {"window": None}

    reports = Reports()
    other_mode = "isolation-other" if args.page == "isolation" else "flood"
    with PageServer(0, mode=other_mode, reports=reports) as other, \
            PageServer(args.port, mode=args.page, reports=reports, other_origin=other.address("/iso/")) as server, \
            Desktop() as desktop:
        results["frontend"] = server.address()
        results["other_origin"] = other.address("/iso/")
        pipe_ends = None
        stderr_file = None
        if args.stderr == "file":
            stderr_file = open(out / "velmo.stderr", "wb")
            stderr_target = stderr_file
            close_stderr = False
        elif args.stderr == "full-pipe":
            pipe_ends = full_pipe()
            stderr_target = pipe_ends[1]
            close_stderr = False
        else:
            stderr_target = None
            close_stderr = True

        def close_standard_error():
            if close_stderr:
                os.close(2)

        program = subprocess.Popen([args.velmo], env=desktop.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=stderr_target,
                                   preexec_fn=close_standard_error)
        if pipe_ends is not None:
            os.close(pipe_ends[1])
        try:
            results["page_done"] = wait_for_page(server, program, 60)
            results["descriptors"] = descriptor_targets(program.pid)
            window = find_window(desktop, "Velmo", 10)
            if window is not None:
                results["window"] = window
                desktop.screenshot(out / "window.png")
                desktop.run(args.close_window, window)
            try:
                results["exit_code"] = program.wait(timeout=20)
            except subprocess.TimeoutExpired:
                results["exit_code"] = None
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
            if stderr_file is not None:
                stderr_file.close()
            if pipe_ends is not None:
                os.close(pipe_ends[0])
        if stderr_file is not None:
            desktop.require_display_opened((out / "velmo.stderr").read_text(errors="replace"))
        results["reports"] = [item["report"] for item in reports.all()]

    results["stderr"] = (out / "velmo.stderr").read_text(errors="replace") if args.stderr == "file" else None
    (out / "results.json").write_text(json.dumps(results, indent=2))
    print(json.dumps({key: results[key] for key in ("window", "exit_code", "page_done")}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
