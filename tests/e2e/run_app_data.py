#!/usr/bin/env python3
"""Runs Velmo twice under Xvfb with the same home folder against a page
that reports what an earlier run stored (cookies, localStorage, IndexedDB)
and then stores its own; between the runs the web view's folders are left
open (0755) as an earlier version would have left them. Writes what was seen
(the page's reports, the folders' modes, the exit statuses) to results.json
for check_app_data.py."""

import json
import pathlib
import stat
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402
from page_server import PageServer  # noqa: E402
from run_session import WINDOW_TITLE, find_window, session_arguments  # noqa: E402

IDENTIFIER = "app.quorbell.desktop"
OPEN_MODE = 0o755


def mode(path):
    return stat.S_IMODE(path.stat().st_mode) if path.exists() else None


def folder_modes(desktop):
    """The modes of the user's data and cache folders and of the web view's
    folders in them."""
    modes = {}
    for kind in ("data", "cache"):
        modes[kind] = mode(desktop.root / kind)
        modes[f"{kind}/{IDENTIFIER}"] = mode(desktop.root / kind / IDENTIFIER)
    return modes


def run_once(args, desktop, out, name):
    """One run of the program until the page has stored its data and the
    window is closed. What the page reported, and the exit status."""
    run = {"reports": [], "exit_code": None}
    stderr = open(out / f"{name}.stderr", "wb")
    with PageServer(args.port, mode="app_data") as server:
        program = subprocess.Popen([args.velmo], env=desktop.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=stderr)
        try:
            written = server.reports.wait_for(lambda report: report.get("kind") in ("written", "error"), 40)
            window = find_window(desktop, WINDOW_TITLE, 10)
            if written is not None and window is not None:
                desktop.screenshot(out / f"{name}.png")
                desktop.run(args.close_window, window)
                try:
                    run["exit_code"] = program.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    pass
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
            stderr.close()
        run["reports"] = [item["report"] for item in server.reports.all()]
    run["stderr"] = (out / f"{name}.stderr").read_text(errors="replace")
    desktop.require_display_opened(run["stderr"], f"the {name} run")
    return run


def main():
    args = session_arguments().parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    results = {"identifier": IDENTIFIER}
    with Desktop() as desktop:
        # The user's own folders are open to others, as ~/.local/share usually is.
        for kind in ("data", "cache"):
            (desktop.root / kind).chmod(OPEN_MODE)
        results["first"] = run_once(args, desktop, out, "first")
        results["modes_after_first"] = folder_modes(desktop)
        results["data_files"] = sorted(entry.name for entry in (desktop.root / "data" / IDENTIFIER).iterdir()) \
            if (desktop.root / "data" / IDENTIFIER).is_dir() else []
        # An earlier run left the folders open to every local user.
        for kind in ("data", "cache"):
            folder = desktop.root / kind / IDENTIFIER
            if folder.is_dir():
                folder.chmod(OPEN_MODE)
        results["modes_before_second"] = folder_modes(desktop)
        results["second"] = run_once(args, desktop, out, "second")
        results["modes_after_second"] = folder_modes(desktop)
    (out / "results.json").write_text(json.dumps(results, indent=2))
    print(json.dumps({run: results[run]["exit_code"] for run in ("first", "second")}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
