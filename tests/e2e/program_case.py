"""What the end-to-end runners of one case against one server share: the
failures they report, the waits for the page's reports and window, the run
of the program through a case's course, and the start in a network
namespace of the case's own."""

import pathlib
import subprocess
import sys
import time

from own_network import in_own_network, rerun_in_own_network, why_no_own_network
from run_session import WINDOW_TITLE, find_window

SKIPPED = 77
CLOSE_WAIT_S = 10


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def wait_for_report(server, kind, timeout):
    """The first report of `kind` the page sent its server, waiting up to
    `timeout` seconds; None if none came."""
    item = server.reports.wait_for(lambda report: report.get("kind") == kind, timeout)
    return None if item is None else item["report"]


def wait_for_stderr(stderr_path, predicate, timeout):
    """The program's standard error so far, once `predicate` holds for it or
    `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout
    while True:
        stderr = stderr_path.read_text(errors="replace")
        if predicate(stderr) or time.monotonic() > deadline:
            return stderr
        time.sleep(0.2)


def loaded_window(desktop, server, timeout=60):
    """The program's window, once its page has said it loaded."""
    loaded = wait_for_report(server, "loaded", timeout)
    expect(loaded is not None,
           f"the page did not load; its reports: {[item['report'] for item in server.reports.all()]}")
    window = find_window(desktop, WINDOW_TITLE, 10)
    expect(window is not None, "no window")
    return window


def own_network_status(script):
    """None when this process runs in a network of its own, where the case
    goes on; otherwise the status of `script` run again in one (with a
    default route, so that the network counts as up), or SKIPPED where none
    can be made."""
    if in_own_network():
        return None
    reason = why_no_own_network()
    if reason is not None:
        print(f"skipped: {reason}")
        return SKIPPED
    return rerun_in_own_network(script, with_route=True)


def case_folder(args):
    """Makes the case's own folder under --out, which args.out then names;
    returns where the program's standard error goes."""
    out = pathlib.Path(args.out) / args.case
    out.mkdir(parents=True, exist_ok=True)
    args.out = str(out)
    return out / "velmo.stderr"


def run_course(args, desktop, server, stderr_path, course):
    """Runs the program on `desktop` with standard error to `stderr_path`,
    follows `course(args, desktop, server, stderr_path)`, which returns the
    window, then closes that window: the program must end with 0. Returns
    the case's status, saying what went wrong when it failed."""
    with open(stderr_path, "wb") as stderr:
        program = subprocess.Popen([args.velmo], env=desktop.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=stderr)
    try:
        window = course(args, desktop, server, stderr_path)
        desktop.run(args.close_window, window)
        try:
            code = program.wait(timeout=CLOSE_WAIT_S)
        except subprocess.TimeoutExpired:
            code = None
        expect(code == 0, f"closing the window did not end the program with 0 (status {code})")
    except Failure as failure:
        print(f"FAILED {args.case}: {failure}", file=sys.stderr)
        print(stderr_path.read_text(errors="replace")[-3000:], file=sys.stderr)
        return 1
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    desktop.require_display_opened(stderr_path.read_text(errors="replace"))
    return 0
