#!/usr/bin/env python3
"""Runs Velmo under Xvfb through a page that cannot be shown and writes what
was observed to a JSON file that check_page_trouble.py reads.

crash:        the page loads; its web process is killed again and again;
              each time the page should come back with its bridge answering,
              until the program stops reloading it.
unreachable:  the page server is not running when the program starts; the
              window's text is copied as a user would (select all, copy),
              then the server starts and "Try again" is pressed.
tls:          the page goes on to an https page whose certificate nothing
              trusts; the error page should say so, and "Try again" should
              fail the same way: the certificate is never accepted.
network_back: as unreachable, in a network of the test's own (a new user
              and network namespace, loopback only, no route out); once the
              server runs, a default route is added, and the program should
              try again by itself. Skipped (status 77) where namespaces or
              the `ip` tool are not available."""

import json
import os
import pathlib
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402
from own_network import in_own_network, rerun_in_own_network, why_no_own_network  # noqa: E402
from own_page_driver import press_try_again, wait_for_error_page  # noqa: E402
from page_server import PageServer, Reports  # noqa: E402
from processes import web_processes  # noqa: E402
from run_session import WINDOW_TITLE, find_window, session_arguments  # noqa: E402

ALLOWED_RELOADS = 3  # the program's limit within a minute
SKIPPED = 77


def ready_reports(reports):
    return [item["report"] for item in reports.all() if item["report"].get("kind") == "ready"]


def wait_for_ready(reports, count, program, timeout):
    """Waits until the page has said "ready" `count` times in all."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and program.poll() is None:
        if len(ready_reports(reports)) >= count:
            return True
        time.sleep(0.1)
    return len(ready_reports(reports)) >= count


def kill_web_processes(root_pid):
    killed = web_processes(root_pid)
    for pid in killed:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    return killed


def app_requests(server):
    return sum(1 for line in server.requests if line.startswith("GET /app/ "))


def close(desktop, close_window, window, program, results):
    if window is not None:
        desktop.run(close_window, window)
    try:
        results["exit_code"] = program.wait(timeout=15)
    except subprocess.TimeoutExpired:
        results["exit_code"] = None


def crash_case(args, desktop, program, results):
    reports = results["_reports"]
    with PageServer(args.port, mode="recovery", reports=reports) as server:
        results["first_load"] = wait_for_ready(reports, 1, program, 40)
        window = find_window(desktop, WINDOW_TITLE, 10)
        results["kills"] = []
        for attempt in range(1, ALLOWED_RELOADS + 1):
            killed = kill_web_processes(program.pid)
            reloaded = wait_for_ready(reports, attempt + 1, program, 30)
            results["kills"].append({"killed": len(killed), "reloaded": reloaded})
        # One more within the minute: the page is no longer reloaded.
        requests_before = app_requests(server)
        killed = kill_web_processes(program.pid)
        time.sleep(5)
        results["kill_past_limit"] = {
            "killed": len(killed),
            "new_ready": len(ready_reports(reports)) - (ALLOWED_RELOADS + 1),
            "new_requests": app_requests(server) - requests_before,
        }
        desktop.screenshot(pathlib.Path(args.out) / "process_ended.png")
        results["running_after_limit"] = program.poll() is None
        close(desktop, args.close_window, window, program, results)


def unreachable_case(args, desktop, program, results):
    reports = results["_reports"]
    window = find_window(desktop, WINDOW_TITLE, 20)
    results["error_page_text"] = wait_for_error_page(desktop, window, args.read_selection, 30)
    results["expected_address"] = f"http://127.0.0.1:{args.port}/app/"
    desktop.screenshot(pathlib.Path(args.out) / "error_page.png")
    with PageServer(args.port, mode="recovery", reports=reports) as server:
        # Nothing loads by itself once the server is back: only the button.
        time.sleep(1.5)
        results["requests_before_try_again"] = app_requests(server)
        if window is not None:
            press_try_again(desktop, window)
        results["loaded_after_try_again"] = wait_for_ready(reports, 1, program, 30)
        close(desktop, args.close_window, window, program, results)


def untrusted_certificate(folder):
    """A fresh self-signed certificate for 127.0.0.1 and its key, made for
    this run only: nothing on the system trusts it."""
    files = (folder / "untrusted_cert.pem", folder / "untrusted_key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-out", str(files[0]), "-keyout", str(files[1])],
                   check=True, capture_output=True)
    return tuple(str(path) for path in files)


class UntrustedPageServer(PageServer):
    """The recovery pages over https with a certificate nothing trusts; it
    counts the TLS handshakes that clients broke off, each a connection
    whose client refused the certificate."""

    def __init__(self, reports, tls_files):
        super().__init__(0, mode="recovery", reports=reports, tls=tls_files)
        self._refusals = 0
        self._lock = threading.Lock()
        accept_with_handshake = self._server.get_request

        def get_request():
            try:
                return accept_with_handshake()
            except OSError:
                with self._lock:
                    self._refusals += 1
                raise

        self._server.get_request = get_request

    def refusals(self):
        with self._lock:
            return self._refusals


def wait_for_refusal(server, before, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and server.refusals() <= before:
        time.sleep(0.1)
    return server.refusals() > before


def tls_case(args, desktop, program, results):
    reports = results["_reports"]
    with UntrustedPageServer(reports, args.tls_files) as untrusted, \
            PageServer(args.port, mode="tls_hop", reports=reports, other_origin=untrusted.address()):
        results["expected_address"] = untrusted.address()
        window = find_window(desktop, WINDOW_TITLE, 20)
        results["error_page_text"] = wait_for_error_page(desktop, window, args.read_selection, 30)
        desktop.screenshot(pathlib.Path(args.out) / "tls_error_page.png")
        if window is not None:
            refusals_before = untrusted.refusals()
            press_try_again(desktop, window)
            # The retried load reached the server and refused its
            # certificate; then the window's text is what that led to.
            results["refused_after_try_again"] = wait_for_refusal(untrusted, refusals_before, 30)
            results["text_after_try_again"] = wait_for_error_page(desktop, window, args.read_selection, 30)
        results["untrusted_requests"] = list(untrusted.requests)
        close(desktop, args.close_window, window, program, results)


def network_back_case(args, desktop, program, results):
    reports = results["_reports"]
    window = find_window(desktop, WINDOW_TITLE, 20)
    results["error_page_text"] = wait_for_error_page(desktop, window, args.read_selection, 30)
    with PageServer(args.port, mode="recovery", reports=reports) as server:
        time.sleep(1.5)
        results["requests_before_network"] = app_requests(server)
        subprocess.run(["ip", "route", "add", "default", "dev", "lo"], check=True)
        results["loaded_after_network"] = wait_for_ready(reports, 1, program, 30)
        close(desktop, args.close_window, window, program, results)


def skip(out, reason):
    """Says so in the results, which the checks then skip too."""
    out.mkdir(parents=True, exist_ok=True)
    (out / "results.json").write_text(json.dumps({"skipped": reason}))
    print(f"skipped: {reason}")
    return SKIPPED


def run_in_own_network(out):
    """Runs this script again in a network of its own, with only loopback
    up and no route out: GIO's network monitor reads it as no network."""
    reason = why_no_own_network()
    if reason is not None:
        return skip(out, reason)
    return rerun_in_own_network(__file__, with_route=False)


def main():
    parser = session_arguments()
    parser.add_argument("case", choices=("crash", "unreachable", "tls", "network_back"))
    parser.add_argument("--read-selection", required=True)
    args = parser.parse_args()
    if args.case == "network_back" and not in_own_network():
        return run_in_own_network(pathlib.Path(args.out))
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    reports = Reports()
    results = {"_reports": reports, "exit_code": None}

    with Desktop() as desktop:
        env = desktop.env()
        if args.case == "network_back":
            # GIO's monitor of the kernel's routes, which the namespace gives
            # the test; not one that asks a network manager of the machine.
            env["GIO_USE_NETWORK_MONITOR"] = "netlink"
        # Made before the program starts, so that the servers are up in time.
        args.tls_files = untrusted_certificate(desktop.root) if args.case == "tls" else None
        stderr = open(out / "velmo.stderr", "wb")
        program = subprocess.Popen([args.velmo], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=stderr)
        cases = {"crash": crash_case, "unreachable": unreachable_case, "tls": tls_case,
                 "network_back": network_back_case}
        try:
            cases[args.case](args, desktop, program, results)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
            stderr.close()
        desktop.require_display_opened((out / "velmo.stderr").read_text(errors="replace"))

    del results["_reports"]
    results["reports"] = [item["report"] for item in reports.all()]
    results["stderr"] = (out / "velmo.stderr").read_text(errors="replace")
    (out / "results.json").write_text(json.dumps(results, indent=2))
    print(json.dumps({key: value for key, value in results.items() if key != "stderr"}, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
