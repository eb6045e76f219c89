#!/usr/bin/env python3
"""One end-to-end case of a frontend that answers with what the window
cannot show, or does not answer at all: the real program under Xvfb, with
temporary HOME and XDG folders. Usage:
run_load_trouble.py --velmo PROGRAM --close-window TOOL --read-selection TOOL
                    --port PORT --out DIR CASE

unshowable:      the frontend address answers with a file of a type the
                 window cannot show (no attachment header): the program's own
                 page names the type; once the server serves the page,
                 "Try again" loads the application.
unshowable_link: a user clicks a link on the application's page to such a
                 file: it is saved under a fresh name in the download folder,
                 and the page stays.
no_answer:       the server takes the connection and never answers.
full_backlog:    the server's listen queue is full: the connection is never
                 taken.
The last two end on the program's own page within its time limit.
Each case runs in a network namespace of its own (program_case.py), so that it waits side by
side with the others (skipped, status 77, where none can be made).
Exits with 0 when the case holds; otherwise says what went wrong."""

import json
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402
from load_trouble_server import (FILE_BODY, UNSHOWABLE_TYPE, FullBacklog, SilentServer,  # noqa: E402
                                 UnshowableServer)
from own_page_driver import press_try_again, wait_for_error_page  # noqa: E402
from program_case import case_folder, expect, own_network_status, run_course  # noqa: E402
from run_session import WINDOW_TITLE, find_window, session_arguments  # noqa: E402

HEADING = "Velmo could not reach the application"
# The program's limit for a document's answer, and what may pass besides:
# the program's start and the page's load on a busy machine.
ANSWER_LIMIT_S = 30
MARGIN_S = 30
NO_ANSWER = "It did not answer in time."
GIVEN_UP = "The connection to it was given up before it answered."
USER_FILE = b"the user's own data.bin"


def expect_own_page(text, address, reasons):
    for expected in (HEADING, address, "Try again"):
        expect(expected in text, f"{expected!r} is not in the window's text: {text!r}")
    expect(any(reason in text for reason in reasons), f"none of {reasons} is in the window's text: {text!r}")


def app_requests(server):
    return sum(1 for line in server.requests if line.startswith("GET /app/ "))


def run_unshowable(args, desktop, server, stderr_path):
    address = f"http://127.0.0.1:{args.port}/app/"
    window = find_window(desktop, WINDOW_TITLE, 30)
    expect(window is not None, "no window")
    text = wait_for_error_page(desktop, window, args.read_selection, 40)
    desktop.screenshot(pathlib.Path(args.out) / "unshowable.png")
    expect_own_page(text, address, [f"cannot show ({UNSHOWABLE_TYPE})"])
    # No download folder is named: a download would go to the home folder.
    saved = [path for path in (desktop.root / "home").rglob("*") if path.is_file()
             and path.read_bytes() == FILE_BODY]
    expect(not saved, f"the frontend's answer was saved as {saved}")
    expect("download" not in stderr_path.read_text(errors="replace"), "a download line was written")
    server.mode = "recovery"
    requests_before = app_requests(server)
    press_try_again(desktop, window)
    ready = server.reports.wait_for(lambda report: report.get("kind") == "ready", 30)
    expect(ready is not None, "the application did not load after Try again")
    report = ready["report"]
    expect(report.get("href") == address, f"loaded {report.get('href')}")
    expect(report.get("bridge") is True and report.get("call", {}).get("settled") is True,
           f"the application's bridge does not answer: {report}")
    expect(app_requests(server) == requests_before + 1,
           f"{app_requests(server) - requests_before} loads of the frontend after Try again")
    return window


def prepare_download_folder(desktop):
    """The user's download folder, named in user-dirs.dirs, holding a file
    of the same name as the one the link gives."""
    downloads = desktop.root / "home" / "Downloads"
    (desktop.root / "config" / "user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
    downloads.mkdir()
    (downloads / "data.bin").write_bytes(USER_FILE)
    return downloads


def run_unshowable_link(args, desktop, server, stderr_path):
    downloads = desktop.root / "home" / "Downloads"
    loaded = server.reports.wait_for(lambda report: report.get("kind") == "loaded", 40)
    expect(loaded is not None, "the application's page did not load")
    window = find_window(desktop, WINDOW_TITLE, 10)
    expect(window is not None, "no window")
    desktop.run("xdotool", "mousemove", "--window", window, "300", "300", "click", "1")
    saved = downloads / "data (1).bin"
    deadline = time.monotonic() + 30
    stderr = ""
    while time.monotonic() < deadline:
        stderr = stderr_path.read_text(errors="replace")
        if "a download" in stderr:
            break
        time.sleep(0.2)
    # Asked only now that the link's load has become a download.
    desktop.run("xdotool", "windowfocus", "--sync", window)
    desktop.run("xdotool", "key", "--clearmodifiers", "space")
    still = server.reports.wait_for(lambda report: report.get("kind") == "still_here", 30)
    desktop.screenshot(pathlib.Path(args.out) / "unshowable_link.png")
    expect(any("/files/data.bin" in line for line in server.requests), "the link was not followed")
    expect(f"saved a download as {saved}" in stderr, f"no line names {saved}:\n{stderr}")
    expect(saved.read_bytes() == FILE_BODY, "the saved file is not what the server sent")
    expect((downloads / "data.bin").read_bytes() == USER_FILE, "the user's data.bin was changed")
    expect(sorted(entry.name for entry in downloads.iterdir()) == ["data (1).bin", "data.bin"],
           f"the download folder holds {sorted(entry.name for entry in downloads.iterdir())}")
    expect(still is not None, "the application's page did not stay after the click; its reports: "
                              f"{[item['report'] for item in server.reports.all()]}, requests: {server.requests}")
    expect(still["report"]["href"] == server.address(), f"the page is now {still['report']['href']}")
    expect(app_requests(server) == 1, f"the application's page was loaded {app_requests(server)} times")
    return window


def run_without_answer(args, desktop, reasons):
    started = time.monotonic()
    window = find_window(desktop, WINDOW_TITLE, 30)
    expect(window is not None, "no window")
    text = wait_for_error_page(desktop, window, args.read_selection, ANSWER_LIMIT_S + MARGIN_S)
    took = time.monotonic() - started
    desktop.screenshot(pathlib.Path(args.out) / f"{args.case}.png")
    print(json.dumps({"case": args.case, "own_page_after_s": round(took, 1)}))
    expect_own_page(text, f"http://127.0.0.1:{args.port}/app/", reasons)
    return window


def main():
    parser = session_arguments()
    parser.add_argument("--read-selection", required=True)
    parser.add_argument("case", choices=("unshowable", "unshowable_link", "no_answer", "full_backlog"))
    args = parser.parse_args()
    status = own_network_status(__file__)
    if status is not None:
        return status
    stderr_path = case_folder(args)
    # Each case: its server, up before the program starts, and its course.
    cases = {
        "unshowable": (lambda: UnshowableServer(args.port, "unshowable"), run_unshowable),
        "unshowable_link": (lambda: UnshowableServer(args.port, "link"), run_unshowable_link),
        "no_answer": (lambda: SilentServer(args.port),
                      lambda args, desktop, server, path: run_without_answer(args, desktop, [NO_ANSWER])),
        # Which ends the wait first depends on WebKit: the program's own
        # limit, or WebKit's giving up the connection attempt.
        "full_backlog": (lambda: FullBacklog(args.port),
                         lambda args, desktop, server, path: run_without_answer(args, desktop,
                                                                                [NO_ANSWER, GIVEN_UP])),
    }
    make_server, course = cases[args.case]

    with Desktop() as desktop, make_server() as server:
        if args.case == "unshowable_link":
            prepare_download_folder(desktop)
        return run_course(args, desktop, server, stderr_path, course)


if __name__ == "__main__":
    sys.exit(main())
