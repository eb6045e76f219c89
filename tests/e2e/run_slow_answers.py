#!/usr/bin/env python3
"""One end-to-end case of a server that answers, but takes longer than the
program's answer limit (30 s): the real program under Xvfb, with temporary
HOME and XDG folders, in a network namespace of its own so that the case
waits side by side with the others (skipped, status 77, where none can be
made). Usage:
run_slow_answers.py --velmo PROGRAM --close-window TOOL --port PORT --out DIR CASE

sign_in:    the frontend address asks for a sign-in (Basic authentication)
            at once; the user types the name and password into the web
            view's sign-in dialog only after the limit has passed, and the
            application loads.
form:       a form on the application's page uploads a body that the server
            reads slowly, for longer than the limit: the server gets it
            whole, and its answer is shown.
page:       a link to a page that answers only after longer than the limit:
            the application's page stays meanwhile, then the answer is shown.
attachment: a link to an attachment that answers as late: it is saved, with
            its one line, and the application's page stays.
Exits with 0 when the case holds; otherwise says what went wrong."""

import json
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402
from program_case import (case_folder, expect, loaded_window, own_network_status, run_course,  # noqa: E402
                          wait_for_report, wait_for_stderr)
from run_session import WINDOW_TITLE, find_window, session_arguments  # noqa: E402
from slow_answer_server import (EXPORT_BODY, EXPORT_NAME, PASSWORD, SLOW_ANSWER_S, UPLOAD_BYTES,  # noqa: E402
                                USER, SlowAnswerServer)

ANSWER_LIMIT_S = 30
# When the user signs in: well after the limit has passed.
SIGN_IN_AFTER_S = 35
# What may pass besides the server's own time: the program's start and the
# page's load on a busy machine.
MARGIN_S = 40


def reports_of(server):
    return [item["report"] for item in server.reports.all()]


def click_through(desktop, window):
    desktop.run("xdotool", "mousemove", "--window", window, "300", "300", "click", "1")


def type_into(desktop, window, *keys_and_texts):
    """Types into the focused part of the window: ("key", name) or
    ("text", words)."""
    desktop.run("xdotool", "windowfocus", "--sync", window)
    for kind, value in keys_and_texts:
        if kind == "key":
            desktop.run("xdotool", "key", "--clearmodifiers", value)
        else:
            desktop.run("xdotool", "type", "--delay", "30", value)


def run_sign_in(args, desktop, server, stderr_path):
    deadline = time.monotonic() + 60
    while not server.sign_in_requests:
        expect(time.monotonic() < deadline, "the frontend address was never asked for")
        time.sleep(0.2)
    window = find_window(desktop, WINDOW_TITLE, 30)
    expect(window is not None, "no window")
    # The dialog is up as the answer arrives; the user signs in long after
    # the limit would have passed.
    time.sleep(max(0.0, server.sign_in_requests[0] + SIGN_IN_AFTER_S - time.monotonic()))
    desktop.screenshot(pathlib.Path(args.out) / "sign_in_dialog.png")
    type_into(desktop, window, ("text", USER), ("key", "Tab"), ("text", PASSWORD), ("key", "Return"))
    loaded = wait_for_report(server, "loaded", 30)
    desktop.screenshot(pathlib.Path(args.out) / "after_sign_in.png")
    expect(loaded is not None, "the application did not load after the sign-in; requests: "
                               f"{server.requests}\n{stderr_path.read_text(errors='replace')[-2000:]}")
    expect(loaded["href"] == server.address(), f"loaded {loaded['href']}")
    expect(len(server.sign_in_requests) == 1,
           f"the frontend address asked for a sign-in {len(server.sign_in_requests)} times")
    return window


def answer_to_click(args, desktop, server):
    """Clicks through the application's page once it has loaded; the
    window, and the report of the server's answer once it is shown."""
    window = loaded_window(desktop, server)
    click_through(desktop, window)
    answer = wait_for_report(server, "answer_shown", SLOW_ANSWER_S + MARGIN_S)
    desktop.screenshot(pathlib.Path(args.out) / f"{args.case}.png")
    return window, answer


def run_form(args, desktop, server, stderr_path):
    window, answer = answer_to_click(args, desktop, server)
    expect(server.uploads, "the form's upload never reached the server")
    upload = server.uploads[0]
    print(json.dumps({"upload": upload}))
    expect(upload["announced"] == UPLOAD_BYTES + len("data="), f"the upload announced {upload}")
    expect(upload["received"] == upload["announced"], f"the upload was cut: {upload}")
    expect(upload["seconds"] > ANSWER_LIMIT_S, f"the server read the upload faster than the limit: {upload}")
    expect(answer is not None, f"the server's answer to the form was not shown; reports: {reports_of(server)}")
    expect(answer["href"] == server.address("/upload/"), f"the answer was shown at {answer['href']}")
    return window


def run_page(args, desktop, server, stderr_path):
    window, answer = answer_to_click(args, desktop, server)
    expect(answer is not None, f"the slow page was not shown; reports: {reports_of(server)}")
    expect(answer["href"] == server.address("/slow/page/"), f"the answer was shown at {answer['href']}")
    return window


def run_attachment(args, desktop, server, stderr_path):
    downloads = desktop.root / "home" / "Downloads"
    window = loaded_window(desktop, server)
    click_through(desktop, window)
    saved = downloads / EXPORT_NAME
    stderr = wait_for_stderr(stderr_path, lambda text: "a download" in text, SLOW_ANSWER_S + MARGIN_S)
    # Asked only now that the link's load has become a download.
    type_into(desktop, window, ("key", "space"))
    still = wait_for_report(server, "still_here", 30)
    desktop.screenshot(pathlib.Path(args.out) / "attachment.png")
    lines = [line for line in stderr.splitlines() if "a download" in line]
    expect(lines == [f"usher: saved a download as {saved}"], f"the download's lines: {lines}\n{stderr[-2000:]}")
    expect(saved.read_bytes() == EXPORT_BODY, "the saved file is not what the server sent")
    expect(sorted(entry.name for entry in downloads.iterdir()) == [EXPORT_NAME],
           f"the download folder holds {sorted(entry.name for entry in downloads.iterdir())}")
    expect(still is not None, f"the application's page did not stay; reports: {reports_of(server)}")
    expect(still["href"] == server.address(), f"the page is now {still['href']}")
    return window


CASES = {"sign_in": run_sign_in, "form": run_form, "page": run_page, "attachment": run_attachment}


def main():
    parser = session_arguments()
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    status = own_network_status(__file__)
    if status is not None:
        return status
    stderr_path = case_folder(args)

    with Desktop() as desktop, SlowAnswerServer(args.port, args.case) as server:
        (desktop.root / "config" / "user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
        (desktop.root / "home" / "Downloads").mkdir()
        return run_course(args, desktop, server, stderr_path, CASES[args.case])


if __name__ == "__main__":
    sys.exit(main())
