#!/usr/bin/env python3
"""One end-to-end case of what a page cannot do to the user's files and to
the window: the real program under Xvfb, with temporary HOME and XDG folders,
against a page of safety_server.py. Usage:
run_shell_safety.py --velmo PROGRAM --close-window TOOL --port PORT --out DIR CASE
Exits with 0 when the case holds; otherwise says what went wrong."""

import contextlib
import json
import os
import pathlib
import re
import signal
import subprocess
import sys
import time
import unicodedata

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402
from run_session import WINDOW_TITLE, find_window, session_arguments  # noqa: E402
from safety_server import Attachment, SafetyServer  # noqa: E402
from print_server import PRINTER, PrintServer, Unavailable  # noqa: E402
from program_case import Failure, expect, loaded_window, wait_for_report, wait_for_stderr  # noqa: E402
from processes import NETWORK_PROCESS_NAME, live_group_members, processes, web_processes  # noqa: E402
from silent_server import SilentServer  # noqa: E402
from unread_pipe import full_pipe  # noqa: E402

CLOSE_WAIT_S = 10


def latin1(text):
    """A header value that reaches the wire as the UTF-8 bytes of text."""
    return text.encode("utf-8").decode("latin-1")


# The attachments the downloads page opens in frames, and the user's files
# that were in the folder before.
ATTACHMENTS = [
    Attachment("report.txt", b"first report"),
    Attachment("report.txt", b"second report"),
    Attachment("../../escape.txt", b"escape"),
    Attachment(".bashrc", b"dotfile"),
    Attachment("notes.txt", b"notes"),
    Attachment("broken.bin", b"partial", broken="http11"),
    Attachment("cut.bin", b"partial over HTTP/1.0", broken="http10"),
    Attachment("packed.txt", b"packed " * 200, gzipped=True),
    Attachment(latin1("evil\u202etxt.exe"), b"direction override"),
    Attachment("keep.txt.wkdownload", b"companion"),
]
USER_FILES = {
    "report.txt": b"the user's report",
    "report (1).txt": b"the user's first copy",
    "bashrc": b"the user's bashrc",
    "notes.txt.wkdownload": b"the user's half-written notes",
    "keep.txt.wkdownload": b"the user's keep",
    "broken.bin": b"the user's broken.bin",
}


def find_windows(desktop, pid):
    return desktop.run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).stdout.split()



def wait_for_windows(desktop, pid, count, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        windows = find_windows(desktop, pid)
        if len(windows) >= count:
            return windows
        time.sleep(0.1)
    return find_windows(desktop, pid)


def close_and_wait(args, desktop, program, window):
    """One WM_DELETE_WINDOW; the exit status and how long the end took."""
    started = time.monotonic()
    desktop.run(args.close_window, window)
    try:
        code = program.wait(timeout=CLOSE_WAIT_S)
    except subprocess.TimeoutExpired:
        code = None
    return code, time.monotonic() - started


def file_state(path):
    info = path.lstat()
    return {"bytes": path.read_bytes(), "inode": info.st_ino, "mtime": info.st_mtime_ns}


def is_safe_name(name):
    return (name and not name.startswith(".") and "/" not in name and "\\" not in name
            and not any(unicodedata.category(c) in ("Cc", "Cf") for c in name)
            and len(name.encode()) <= 255)


def prepare_download_folder(desktop, case):
    home = desktop.root / "home"
    if case != "downloads_home":
        folder = home / "Downloads"
        (desktop.root / "config" / "user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
    else:  # no user-dirs file: the home folder
        folder = home
    folder.mkdir(exist_ok=True)
    for name, body in USER_FILES.items():
        (folder / name).write_bytes(body)
    return folder


def new_files(folder):
    return {entry.name: entry.read_bytes() for entry in folder.iterdir()
            if entry.is_file() and entry.name not in USER_FILES}


def run_downloads(args, desktop, server, program, out, case, folder, before):
    """With `lines_read` false, standard error is a full pipe that nobody
    reads: the downloads are saved all the same, without their lines."""
    lines_read = case != "downloads_unread_stderr"
    expected = sorted(attachment.body for attachment in ATTACHMENTS if not attachment.broken)
    expect(wait_for_report(server, "frames", 40) is not None, "the page did not open its frames")
    deadline = time.monotonic() + 30
    stderr = ""
    while time.monotonic() < deadline:
        if lines_read:
            stderr = read_stderr(out)
        done = stderr.count("saved a download as") + stderr.count("a download failed")
        if (done >= len(ATTACHMENTS) or not lines_read) and sorted(new_files(folder).values()) == expected:
            break
        time.sleep(0.2)
    window = find_window(desktop, WINDOW_TITLE, 5)
    desktop.screenshot(out / "downloads.png")
    saved = new_files(folder)
    for name, state in before.items():
        path = folder / name
        expect(path.exists(), f"the user's {name!r} is gone")
        expect(file_state(path) == state, f"the user's {name!r} was changed")
    expect(sorted(saved.values()) == expected,
           f"saved {sorted(saved.items())}, expected exactly the bodies {expected}")
    for name, body in saved.items():
        expect(is_safe_name(name), f"unsafe name {name!r}")
        expect(not lines_read or f"saved a download as {folder / name}" in stderr, f"no line names {name!r}")
    by_body = {body: name for name, body in saved.items()}
    expect(by_body[b"dotfile"] == "bashrc (1)", f".bashrc was saved as {by_body[b'dotfile']!r}")
    expect(by_body[b"notes"] == "notes (1).txt", f"notes.txt was saved as {by_body[b'notes']!r}")
    expect(by_body[b"companion"] == "keep.txt_wkdownload",
           f"keep.txt.wkdownload was saved as {by_body[b'companion']!r}")
    expect(set(by_body[body] for body in (b"first report", b"second report")) == {"report (2).txt",
                                                                                   "report (3).txt"},
           f"the reports were saved as {by_body[b'first report']!r} and {by_body[b'second report']!r}")
    expect(not lines_read or stderr.count("a download failed") == 2, "the broken downloads were not reported")
    expect(window is not None, "no window")
    return window


def download_lines(stderr):
    return [line for line in stderr.splitlines() if "saved a download" in line or " a download " in line]


def start_link_download(desktop, server, program, case):
    """Clicks the page's link, or chooses "Download Linked File" in its
    context menu; returns the window."""
    window = loaded_window(desktop, server)
    if case.endswith("_menu"):
        desktop.run("xdotool", "mousemove", "--window", window, "300", "300", "click", "3")
        expect(len(wait_for_windows(desktop, program.pid, 2, 10)) >= 2, "the link's context menu did not open")
        # The link's menu: Open Link, Open Link in New Window, Download Linked File, ...
        desktop.run("xdotool", "key", "Down", "Down", "Down", "Return")
    else:
        desktop.run("xdotool", "mousemove", "--window", window, "300", "300", "click", "1")
    return window


def run_cut_download(args, desktop, server, program, out, case, folder, before):
    """A download that breaks off after 1,000 of its announced 1,000,000
    bytes, or fails before any answer, fails: its one line says so and no
    file of it is left."""
    window = start_link_download(desktop, server, program, case)
    stderr = wait_for_stderr(out / "velmo.stderr", download_lines, 30)
    desktop.screenshot(out / "download.png")
    lines = download_lines(stderr)
    expect(len(lines) == 1, f"not one line for the download: {stderr!r}")
    expect(not new_files(folder), f"files were left: {sorted(new_files(folder))}")
    # A click navigates (the page's address as Referer) and the answer turns
    # into a download; "Download Linked File" downloads the address itself.
    # (libsoup sends a request again after a reset before any answer.)
    referers = {headers.get("Referer") for headers in server.download_headers}
    expect(referers == ({None} if case.endswith("_menu") else {server.address()}),
           f"the download did not come the way the case meant it to: Referer {referers}")
    if case == "download_failed_early":
        expect("a download failed before it was given a name (" in lines[0],
               f"the early failure was not reported: {lines[0]!r}")
        return window
    kept_nothing = f"nothing of it is kept: {folder / 'broken (1).bin'}"
    expect(" a download failed (" in lines[0] and lines[0].endswith(kept_nothing),
           f"the cut download was not reported failed: {lines[0]!r}")
    for name, state in before.items():
        expect(file_state(folder / name) == state, f"the user's {name!r} was changed")
    return window


def wait_for_download_file(folder, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and not new_files(folder):
        time.sleep(0.1)
    return new_files(folder)


def end_network_process(program):
    """Kills the web view's network process while the program runs on, and
    waits until the program has taken note of its end (reaped it)."""
    found = [pid for pid, info in processes().items()
             if info["ppid"] == program.pid and info["name"].startswith(NETWORK_PROCESS_NAME)]
    expect(len(found) == 1, f"not one network process: {found}")
    os.kill(found[0], signal.SIGKILL)
    deadline = time.monotonic() + CLOSE_WAIT_S
    while found[0] in processes() and time.monotonic() < deadline:
        time.sleep(0.1)
    expect(found[0] not in processes(), "the program did not see its network process end")


def end_by_signal(program, case):
    """SIGTERM to the program, or to its whole process group (its own
    session: the web view's helper processes get it at the same moment, as
    at a log-out); waits for the program's end, and for the group's."""
    if case.endswith("_killpg"):
        pgid = os.getpgid(program.pid)
        expect(pgid == program.pid, "the program does not lead a process group of its own")
        os.killpg(pgid, signal.SIGTERM)
    else:
        pgid = None
        program.send_signal(signal.SIGTERM)
    try:
        code = program.wait(timeout=CLOSE_WAIT_S)
    except subprocess.TimeoutExpired:
        code = None
    expect(code == -signal.SIGTERM, f"SIGTERM did not end the program as the signal does (status {code})")
    if pgid is not None:
        # What the web view's processes did before they ended is then all
        # there is to see.
        deadline = time.monotonic() + CLOSE_WAIT_S
        while live_group_members(pgid) and time.monotonic() < deadline:
            time.sleep(0.1)
        expect(not live_group_members(pgid), f"processes of the group outlived SIGTERM: {live_group_members(pgid)}")


def run_held_download(args, desktop, server, program, out, case, folder, before):
    """A download still running when the program ends (its window closed,
    SIGTERM, SIGTERM to its whole process group, or its window closed after
    the network process ended) writes its one line and leaves no file of its
    name and no work file beside it."""
    window = start_link_download(desktop, server, program, case)
    expect(server.holding.wait(30), "the download did not start")
    expect(wait_for_download_file(folder, 30), "the download was given no file")
    desktop.screenshot(out / "download.png")
    if case.endswith("_network_ended"):
        end_network_process(program)
    if case.endswith(("_sigterm", "_killpg")):
        end_by_signal(program, case)
    else:
        code, _ = close_and_wait(args, desktop, program, window)
        expect(code == 0, f"one close request did not end the program in {CLOSE_WAIT_S} s (status {code})")
    stderr = read_stderr(out)
    lines = download_lines(stderr)
    expect(len(lines) == 1, f"not one line for the download: {stderr!r}")
    kept_nothing = f"nothing of it is kept: {folder / 'broken (1).bin'}"
    if case.endswith(("_killpg", "_network_ended")):
        # The web view's network process may end first: the download may
        # then have failed before the program's end.
        expect(lines[0].endswith(kept_nothing) and (" a download was still running when the program ended;" in lines[0]
                                                    or " a download failed (" in lines[0]),
               f"the line does not say that nothing of the download is kept: {lines[0]!r}")
    else:
        expect("a download was still running when the program ended; " + kept_nothing in lines[0],
               f"no line for the running download: {stderr!r}")
    expect(not new_files(folder), f"files were left: {sorted(new_files(folder))}")
    for name, state in before.items():
        expect(file_state(folder / name) == state, f"the user's {name!r} was changed")
    return None


def run_print_loop(args, desktop, server, program, out):
    window = loaded_window(desktop, server)
    windows = wait_for_windows(desktop, program.pid, 2, 10)
    expect(len(windows) >= 2, "the page's print() opened no dialog")
    time.sleep(2)  # a second of print() calls every 100 ms
    desktop.screenshot(out / "print.png")
    windows = find_windows(desktop, program.pid)
    expect(len(windows) == 2, f"{len(windows) - 1} print dialogs are open at once")
    return window


# The print cases: where the print dialog finds no print server, and where
# the print server accepts and never answers (the dialog then lists only
# the file printer, and nothing may wait for the server).
PRINT_CASES = ("print_to_file", "print_silent_server", "print_cancelled")
# The printer cases: a private CUPS server with one printer, which the user
# chooses in the dialog, with two copies. It takes the job and keeps what
# it was sent, or the server stops answering as the user presses Print
# (the job is then still on its way when the window closes).
# The drawing cases stop the web process as the user presses Print, so the
# pages are still being drawn when the program ends (its window closed, or
# SIGTERM) or when the web process ends.
DRAWING_CASES = ("print_drawing_closed", "print_drawing_sigterm", "print_drawing_crash")
PRINTER_CASES = ("print_to_printer", "print_printer_stalled") + DRAWING_CASES
SKIP = 77
# The page is one sheet long, and titled so.
COPIES = 2
PRINT_PAGE_TITLE = "Velmo print page"
# GTK's file printer offers this name, in the program's working folder (the
# temporary home folder here) when the user has no documents folder.
PRINT_FILE = "output.pdf"


def key(desktop, window, *keys):
    """Real key presses (XTEST) into the window, given the input focus."""
    desktop.run("xdotool", "windowfocus", "--sync", window)
    desktop.run("xdotool", "key", "--clearmodifiers", *keys)


def wait_for_print_dialog(desktop, program, window, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        others = [found for found in find_windows(desktop, program.pid) if found != window]
        if others:
            return others[0]
        time.sleep(0.1)
    return None


def wait_until_gone(desktop, program, window, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if window not in find_windows(desktop, program.pid):
            return True
        time.sleep(0.1)
    return False


def wait_for_pdf(path, timeout):
    """The file once it holds a whole PDF document."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if path.exists():
            body = path.read_bytes()
            if body.startswith(b"%PDF-") and body.rstrip().endswith(b"%%EOF"):
                return body
        time.sleep(0.2)
    return None


def page_states_since(server, since):
    return [item["report"] for item in server.reports.all()
            if item["at"] >= since and item["report"].get("kind") == "state"]


def expect_page_live(server, since, what):
    """The page renders and runs on: its frame count grows and the print
    media no longer match, in reports sent after `since`."""
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        states = page_states_since(server, since)
        live = [state for state in states if not state["printing"]]
        if len(live) >= 2 and live[-1]["frames"] > live[0]["frames"]:
            return
        time.sleep(0.2)
    states = page_states_since(server, since)
    expect(states, f"after {what} the page reports nothing")
    expect(False, f"after {what} the page no longer renders: its frame count went from "
                  f"{states[0]['frames']} to {states[-1]['frames']}, print media matching "
                  f"{sorted(set(state['printing'] for state in states))}")


def print_to_file(desktop, dialog):
    """Chooses the file printer, the only one the dialog lists here, and
    prints: the first Tab takes the focus into the printer list, which
    selects its row; Return there activates the row, which presses Print."""
    key(desktop, dialog, "Tab")
    key(desktop, dialog, "Return")


def run_print(args, desktop, server, program, out, case, silent):
    window = loaded_window(desktop, server)
    dialog = wait_for_print_dialog(desktop, program, window, 20)
    expect(dialog is not None, "the page's print() opened no dialog")
    # The page's request ends as the dialog opens: its print() returns, and
    # it is not left printing.
    returned = wait_for_report(server, "print_returned", 10)
    expect(returned is not None, "window.print() did not return while the dialog is open")
    expect(not returned["printing"], "window.print() returned with the page still printing")
    desktop.screenshot(out / "dialog.png")
    if silent is not None:
        expect(silent.accepted() > 0, "the print dialog never asked the print server")
    pdf = desktop.root / "home" / PRINT_FILE
    if case == "print_cancelled":
        key(desktop, dialog, "Escape")
        what = "a cancelled print dialog"
    else:
        print_to_file(desktop, dialog)
        what = "printing to a file"
    expect(wait_until_gone(desktop, program, dialog, 10), "the print dialog did not close")
    if case != "print_cancelled":
        body = wait_for_pdf(pdf, 30)
        expect(body is not None, f"no PDF was written to {pdf}")
    else:
        expect(not pdf.exists(), "a cancelled print dialog wrote a file")
    expect_page_live(server, time.monotonic(), what)
    desktop.screenshot(out / "after.png")
    return window


def pdf_pages(body):
    return len(re.findall(rb"/Type\s*/Page\b(?!s)", body))


def spool_files(desktop):
    return sorted(entry.name for entry in (desktop.root / "runtime").iterdir() if entry.name.startswith("velmo-print"))


def wait_for_log(printer, pattern, timeout, count=1):
    """Whether the print server's access log gets `count` lines matching
    `pattern` within `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if len(re.findall(pattern, printer.access_log(), re.MULTILINE)) >= count:
            return True
        time.sleep(0.1)
    return False


def print_to_printer(desktop, dialog, printer):
    """Chooses the test printer by its name and sets the copies. The dialog
    asks the server for its printers again a second after each answer, so a
    second request means the first answer, and the printer's row, are in the
    dialog. The first Tab takes the focus into the printer list; typing there
    searches the list by name and selects the row found, and the dialog then
    asks for that printer's details (its PPD, which a raw queue does not
    have, then its attributes); Escape closes the search. Alt+S goes to the
    copies; Tab leaves them, so the number counts."""
    listed = r"CUPS-Get-Printers successful-ok$"
    expect(wait_for_log(printer, listed, 20, count=2),
           f"the print dialog did not list the server's printers:\n{printer.access_log()[-2000:]}")
    key(desktop, dialog, "Tab")
    desktop.run("xdotool", "type", "--delay", "50", PRINTER)
    key(desktop, dialog, "Escape")
    details = rf"GET /printers/{PRINTER}\.ppd .*\n(.*\n)*.*Get-Printer-Attributes successful-ok$"
    expect(wait_for_log(printer, details, 20),
           f"the print dialog did not choose {PRINTER}:\n{printer.access_log()[-2000:]}")
    key(desktop, dialog, "alt+s")
    key(desktop, dialog, "ctrl+a")
    desktop.run("xdotool", "type", str(COPIES))
    key(desktop, dialog, "Tab")


def run_print_to_printer(args, desktop, server, program, out, case, printer):
    window = loaded_window(desktop, server)
    dialog = wait_for_print_dialog(desktop, program, window, 20)
    expect(dialog is not None, "the page's print() opened no dialog")
    print_to_printer(desktop, dialog, printer)
    desktop.screenshot(out / "dialog.png")
    if case == "print_printer_stalled":
        printer.pause()
    key(desktop, dialog, "alt+p")
    expect(wait_until_gone(desktop, program, dialog, 10), "the print dialog did not close on Print")
    if case == "print_printer_stalled":
        # The pages are written, and on their way to a server that takes
        # them no further: the spool file's name goes as they are sent.
        deadline = time.monotonic() + 30
        while spool_files(desktop) and time.monotonic() < deadline:
            time.sleep(0.1)
        expect(not spool_files(desktop), f"the pages were never sent: {spool_files(desktop)} stay")
        expect(printer.job_record() is None, "the stopped print server printed")
        return window
    deadline = time.monotonic() + 30
    while printer.job_record() is None or not printer.output.exists():
        expect(time.monotonic() < deadline, "the printer got no job:\n" + printer.access_log()[-2000:])
        time.sleep(0.2)
    body = printer.output.read_bytes()
    record = printer.job_record()
    (out / "printed.pdf").write_bytes(body)
    expect(body.startswith(b"%PDF-") and body.rstrip().endswith(b"%%EOF"),
           f"the printer got no whole PDF document ({len(body)} bytes: {body[:16]!r})")
    expect(f"/Title ({PRINT_PAGE_TITLE})".encode() in body, f"the printed document is not titled {PRINT_PAGE_TITLE!r}")
    expect(record.get("title") == PRINT_PAGE_TITLE, f"the print job is named {record.get('title')!r}")
    # The copies are made once: in the pages, or by the printer.
    pages, copies = pdf_pages(body), int(record.get("copies", "0"))
    expect(pages * copies == COPIES,
           f"{COPIES} copies of one page came out as {copies} of {pages} pages")
    expect(not spool_files(desktop), f"spool files stay: {spool_files(desktop)}")
    expect_page_live(server, time.monotonic(), "printing to a printer")
    desktop.screenshot(out / "after.png")
    return window


def printing_failed_lines(stderr):
    return [line for line in stderr.splitlines() if line.startswith("usher: printing to ")]


def read_stderr(out):
    return (out / "velmo.stderr").read_text(errors="replace")


def run_print_while_drawing(args, desktop, server, program, out, case, printer):
    """The user prints to the printer while the web process is stopped: the
    spool waits for its pages. The program's end removes it; a web process
    that ends leaves it empty, which is never sent and is reported once."""
    window = loaded_window(desktop, server)
    dialog = wait_for_print_dialog(desktop, program, window, 20)
    expect(dialog is not None, "the page's print() opened no dialog")
    print_to_printer(desktop, dialog, printer)
    drawing = web_processes(program.pid)
    expect(drawing, "no web process draws the page")
    try:
        for pid in drawing:
            os.kill(pid, signal.SIGSTOP)
        key(desktop, dialog, "alt+p")
        expect(wait_until_gone(desktop, program, dialog, 10), "the print dialog did not close on Print")
        deadline = time.monotonic() + 10
        while not spool_files(desktop) and time.monotonic() < deadline:
            time.sleep(0.1)
        expect(spool_files(desktop), "no spool waits for the pages")
        if case == "print_drawing_crash":
            for pid in drawing:
                os.kill(pid, signal.SIGKILL)
            failed = printing_failed_lines(wait_for_stderr(out / "velmo.stderr", printing_failed_lines, 20))
            expect(failed == [f'usher: printing to "{PRINTER}" failed: no pages were written'],
                   f"not one line for the empty pages: {failed}")
            expect(not spool_files(desktop), f"the empty spool stays: {spool_files(desktop)}")
            expect(printer.job_record() is None, "the empty pages were sent to the printer")
            return window
        if case == "print_drawing_sigterm":
            end_by_signal(program, case)
        else:
            code, _ = close_and_wait(args, desktop, program, window)
            expect(code == 0, f"one close request did not end the program in {CLOSE_WAIT_S} s (status {code})")
        return None
    finally:
        for pid in drawing:  # stopped, so nothing else ends them
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)


def run_dialog(args, desktop, server, program, out, kind):
    window = loaded_window(desktop, server)
    if kind == "file":
        # A file chooser opens only on a user's click.
        desktop.run("xdotool", "mousemove", "--window", window, "300", "300", "click", "1")
        windows = wait_for_windows(desktop, program.pid, 2, 10)
        expect(len(windows) >= 2, "the click opened no file chooser")
    else:
        time.sleep(2)
    desktop.screenshot(out / f"{kind}.png")
    return window


def run_links(args, desktop, server, program, out):
    still = wait_for_report(server, "still_here", 60)
    expect(still is not None, "the application's page did not stay: no report after the links "
                              f"(reports: {[item['report'] for item in server.reports.all()]})")
    expect(still["href"] == server.address(), f"the page is now {still['href']}")
    answer = still["answer"]
    expect(answer.get("settled"), f"the bridge did not answer: {answer}")
    loads = [line for line in server.requests if line.startswith("GET /app/ ")]
    expect(len(loads) == 1, f"the application's page was loaded {len(loads)} times")
    popups = [line for line in server.requests if "popup" in line]
    expect(not popups, f"a new window loaded {popups}")
    opened = wait_for_report(server, "window_open", 1)
    expect(opened is not None and opened["returned"] == "null",
           f"window.open returned {opened and opened['returned']}")
    window = find_window(desktop, WINDOW_TITLE, 10)
    windows = find_windows(desktop, program.pid)
    expect(len(windows) == 1, f"{len(windows)} windows are open")
    desktop.screenshot(out / "links.png")
    return window


PAGES = {"downloads": "downloads.html", "downloads_home": "downloads.html",
         "downloads_unread_stderr": "downloads.html", "print_loop": "print_loop.html", "links": "links.html",
         **{case: "print_once.html" for case in PRINT_CASES + PRINTER_CASES}}
# Downloads from the link of download_link.html: the page's kind is the
# server's path for the link.
LINK_DOWNLOADS = {"download_cut_link": "cut", "download_cut_menu": "cut", "download_chunked_cut_link": "chunked-cut",
                  "download_running_close": "hold", "download_running_sigterm": "hold",
                  "download_running_killpg": "hold", "download_running_network_ended": "hold",
                  "download_failed_early": "reset"}
DIALOGS = ("alert", "confirm", "prompt", "auth", "file")


def main():
    parser = session_arguments()
    parser.add_argument("case", choices=sorted(PAGES) + sorted(LINK_DOWNLOADS) + [f"dialog_{kind}" for kind in DIALOGS])
    args = parser.parse_args()
    out = pathlib.Path(args.out) / args.case
    out.mkdir(parents=True, exist_ok=True)
    if args.case in LINK_DOWNLOADS:
        kind, page = LINK_DOWNLOADS[args.case], "download_link.html"
    else:
        kind = args.case[len("dialog_"):] if args.case.startswith("dialog_") else ""
        page = PAGES.get(args.case, "dialogs.html")

    with contextlib.ExitStack() as stack:
        server = stack.enter_context(SafetyServer(args.port, page, kind=kind, attachments=ATTACHMENTS))
        desktop = stack.enter_context(Desktop())
        silent = stack.enter_context(SilentServer()) if args.case == "print_silent_server" else None
        printer = None
        if args.case in PRINTER_CASES:
            try:
                printer = stack.enter_context(PrintServer())
            except Unavailable as why:
                print(f"SKIPPED {args.case}: no private CUPS server here: {why}", file=sys.stderr)
                return SKIP
        return run_case(args, out, server, desktop, silent, kind, printer)


def run_case(args, out, server, desktop, silent, kind, printer=None):
    env = desktop.env()
    if printer is not None:
        env["CUPS_SERVER"] = printer.address()
    elif args.case in PRINT_CASES:
        # No print server, or one that never answers; never the machine's.
        env["CUPS_SERVER"] = silent.address() if silent else str(desktop.root / "no-print-server.sock")
    folder = before = None
    if args.case.startswith("download"):
        folder = prepare_download_folder(desktop, args.case)
        before = {name: file_state(folder / name) for name in USER_FILES}
    if args.case == "downloads_unread_stderr":
        read_end, stderr = full_pipe()
    else:
        read_end, stderr = None, os.open(out / "velmo.stderr", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    # The program runs in the temporary home folder, so its path is made whole;
    # in a session of its own where its whole process group gets the signal.
    program = subprocess.Popen([str(pathlib.Path(args.velmo).resolve())], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=stderr, cwd=desktop.root / "home",
                               start_new_session=args.case.endswith("_killpg"))
    try:
        if LINK_DOWNLOADS.get(args.case) == "hold":
            window = run_held_download(args, desktop, server, program, out, args.case, folder, before)
        elif args.case in LINK_DOWNLOADS:
            window = run_cut_download(args, desktop, server, program, out, args.case, folder, before)
        elif folder is not None:
            window = run_downloads(args, desktop, server, program, out, args.case, folder, before)
        elif args.case == "print_loop":
            window = run_print_loop(args, desktop, server, program, out)
        elif args.case == "links":
            window = run_links(args, desktop, server, program, out)
        elif args.case in PRINT_CASES:
            window = run_print(args, desktop, server, program, out, args.case, silent)
        elif args.case in DRAWING_CASES:
            window = run_print_while_drawing(args, desktop, server, program, out, args.case, printer)
        elif args.case in PRINTER_CASES:
            window = run_print_to_printer(args, desktop, server, program, out, args.case, printer)
        else:
            window = run_dialog(args, desktop, server, program, out, kind)
        if window is not None:  # None: the case ended the program itself
            code, took = close_and_wait(args, desktop, program, window)
            print(json.dumps({"case": args.case, "exit_code": code, "seconds_to_end": round(took, 2)}))
            expect(code == 0, f"one close request did not end the program in {CLOSE_WAIT_S} s "
                              f"(status {code})")
        if printer is not None:
            expect(not spool_files(desktop), f"spool files stay after the end: {spool_files(desktop)}")
            # Only the pages that the ended web process left empty say that
            # printing failed, once.
            failed = printing_failed_lines(read_stderr(out))
            expect(len(failed) == (1 if args.case == "print_drawing_crash" else 0),
                   f"lines say printing failed: {failed}")
    except Failure as failure:
        print(f"FAILED {args.case}: {failure}", file=sys.stderr)
        if read_end is None:
            print(read_stderr(out)[-3000:], file=sys.stderr)
        return 1
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        os.close(stderr)
        if read_end is not None:
            os.close(read_end)
    return 0


if __name__ == "__main__":
    sys.exit(main())
