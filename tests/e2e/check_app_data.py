#!/usr/bin/env python3
"""One check of run_app_data.py's results.json.
Usage: check_app_data.py RESULTS-JSON OBSERVATION"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_runner import report, run_check  # noqa: E402

PRIVATE = 0o700
OPEN = 0o755


def cookies(text):
    """The cookies of a document.cookie text, as a name-to-value map."""
    pairs = (item.strip().split("=", 1) for item in text.split(";") if item.strip())
    return {pair[0]: pair[1] if len(pair) > 1 else "" for pair in pairs}


def found(results, run):
    """What the page found at the start of that run, after checking that the
    run stored its own data and ended when its window was closed."""
    reports = {"reports": results[run]["reports"]}
    written = report(reports, "written")
    assert results[run]["exit_code"] == 0, f"the {run} run ended with status {results[run]['exit_code']}"
    return report(reports, "found"), written


def check_cookie_with_lifetime_kept(results):
    first, written = found(results, "first")
    assert cookies(first["cookies"]) == {}, f"the first run found cookies already: {first['cookies']!r}"
    assert cookies(written["cookies"]).get("kept_cookie") == "yes", f"the first run set no cookie: {written}"
    second, _ = found(results, "second")
    assert cookies(second["cookies"]).get("kept_cookie") == "yes", \
        f"the cookie with a lifetime is gone in the second run: document.cookie {second['cookies']!r}"


def check_session_cookie_ended(results):
    _, written = found(results, "first")
    assert cookies(written["cookies"]).get("session_cookie") == "yes", f"the first run set no session cookie: {written}"
    second, _ = found(results, "second")
    assert "session_cookie" not in cookies(second["cookies"]), \
        f"the session cookie outlived its run: document.cookie {second['cookies']!r}"


def check_local_storage_kept(results):
    first, _ = found(results, "first")
    assert first["local"] is None, f"the first run found localStorage already: {first['local']!r}"
    second, _ = found(results, "second")
    assert second["local"] == "yes", f"localStorage is gone in the second run: {second['local']!r}"


def check_indexed_db_kept(results):
    first, _ = found(results, "first")
    assert first["indexed"] is None, f"the first run found IndexedDB data already: {first['indexed']!r}"
    second, _ = found(results, "second")
    assert second["indexed"] == "yes", f"IndexedDB is gone in the second run: {second['indexed']!r}"


def web_view_folders(results, modes):
    return {kind: results[modes][f"{kind}/{results['identifier']}"] for kind in ("data", "cache")}


def check_folders_private(results):
    modes = web_view_folders(results, "modes_after_first")
    assert modes == {"data": PRIVATE, "cache": PRIVATE}, \
        f"the folders the first run made have modes {({k: oct(v) if v else v for k, v in modes.items()})}"


def check_open_folders_tightened(results):
    before = web_view_folders(results, "modes_before_second")
    assert before == {"data": OPEN, "cache": OPEN}, f"the folders were not left open before the second run: {before}"
    after = web_view_folders(results, "modes_after_second")
    assert after == {"data": PRIVATE, "cache": PRIVATE}, \
        f"folders left open have modes {({k: oct(v) if v else v for k, v in after.items()})} after a run"


def check_parents_untouched(results):
    for modes in ("modes_after_first", "modes_after_second"):
        for kind in ("data", "cache"):
            assert results[modes][kind] == OPEN, \
                f"the user's {kind} folder changed to {oct(results[modes][kind])} ({modes})"


if __name__ == "__main__":
    sys.exit(run_check(globals(), __doc__))
