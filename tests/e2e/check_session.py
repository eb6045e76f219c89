#!/usr/bin/env python3
"""Checks one observation of the end-to-end session (run_session.py's
results.json). Usage: check_session.py RESULTS CASE"""

import sys

from check_runner import refused_with, report, run_check

Z85 = set("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#")
WIDTH, HEIGHT = 1280, 840
MIN_WIDTH, MIN_HEIGHT = 380, 500
MODULE_COMMAND = "plugin:window|title"
IDENTIFIER = "app.quorbell.desktop"
NOT_OWN_PAGE = "not allowed: this page is not one of the application's own pages"


def check_window_title(results):
    assert results["window"] is not None, "no visible window titled 'Velmo'"


def check_window_size(results):
    window = results["window"]
    assert window is not None, "no window"
    assert (window["width"], window["height"]) == (WIDTH, HEIGHT), f"window is {window}"


def check_window_centred(results):
    window, screen = results["window"], results["screen"]
    assert window is not None, "no window"
    expected = ((screen["width"] - window["width"]) // 2, (screen["height"] - window["height"]) // 2)
    actual = (window["x"], window["y"])
    assert all(abs(a - e) <= 1 for a, e in zip(actual, expected)), \
        f"window at {actual}, centred would be {expected}"


def check_window_minimum_size(results):
    hint = results.get("minimum_size_hint")
    assert hint == [MIN_WIDTH, MIN_HEIGHT], f"the window asks for a minimum size of {hint}"
    shrunk = results.get("shrunk")
    assert shrunk is not None, "the window was not asked to shrink"
    assert shrunk["width"] >= MIN_WIDTH and shrunk["height"] >= MIN_HEIGHT, \
        f"asked for 100x100 the window became {shrunk['width']}x{shrunk['height']}"
    assert shrunk["width"] < WIDTH or shrunk["height"] < HEIGHT, "the window did not shrink at all"


def check_window_icon(results):
    assert results.get("icon_sizes"), "the window offers no icon"


def check_data_folders(results):
    for kind in ("data", "cache"):
        assert IDENTIFIER in results["data_folders"][kind], \
            f"no {IDENTIFIER} folder under the user's {kind} folder: {results['data_folders'][kind]}"


def check_page_loaded(results):
    loaded = report(results, "loaded")
    assert loaded["href"] == results["frontend"], \
        f"page at {loaded['href']}, expected {results['frontend']}"


def check_invoke_key(results):
    bridge = report(results, "bridge")
    assert bridge["present"], "the page found no bridge"
    key = bridge["key"]
    assert isinstance(key, str) and len(key) == 20 and set(key) <= Z85, f"key {key!r} is not 20 Z85 characters"
    assert key not in results["stdout"] and key not in results["stderr"], "the program printed the key"


def check_module_command_refused(results):
    refused_with(report(results, "module_command"), f"Command {MODULE_COMMAND} not allowed by ACL")


def check_bare_command_refused(results):
    refused_with(report(results, "bare_command"), "Command greet not found")


def check_wrong_key_refused(results):
    # The control: a message changed in flight but with this run's key is
    # answered, so that the silence of the two below is the refusal.
    refused_with(report(results, "tampered_with_right_key"), "Command plugin:window|close not allowed by ACL")
    for kind in ("wrong_key", "missing_key"):
        outcome = report(results, kind)
        assert not outcome.get("settled"), f"a message with a {kind.replace('_', ' ')} was answered: {outcome}"


def check_malformed_refused(results):
    refused_with(report(results, "after_malformed"), f"Command {MODULE_COMMAND} not allowed by ACL")


def check_other_origin_refused(results):
    loaded = report(results, "other_loaded")
    assert loaded["href"] == results["other_origin"], \
        f"page at {loaded['href']}, expected {results['other_origin']}"
    # A page of another origin gets no key: its bridge refuses every call
    # itself, bare commands and module commands alike.
    refused_with(report(results, "other_bare_command"), f"Command greet {NOT_OWN_PAGE}")
    refused_with(report(results, "other_module_command"), f"Command {MODULE_COMMAND} {NOT_OWN_PAGE}")


def check_close_exit_status(results):
    assert results["exit_code"] == 0, \
        f"closing the window ended the program with {results['exit_code']}; stderr: {results['stderr']}"


if __name__ == "__main__":
    sys.exit(run_check(globals(), __doc__))
