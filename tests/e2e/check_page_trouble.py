#!/usr/bin/env python3
"""Checks one observation of run_page_trouble.py's results.json.
Usage: check_page_trouble.py RESULTS CASE"""

import re
import sys

from check_runner import run_check

ALLOWED_RELOADS = 3
RELOAD_LINE = re.compile(r'^usher: the web process of window "main" ended \((.+)\); reloading its page$',
                         re.MULTILINE)
STOPPED_LINE = re.compile(r'^usher: the web process of window "main" ended \((.+)\); it ended too often, '
                          r'so its page is not reloaded$', re.MULTILINE)


def ready(results, index):
    reports = [item for item in results["reports"] if item.get("kind") == "ready"]
    assert len(reports) > index, f"the page said ready {len(reports)} times, not {index + 1}"
    return reports[index]


def bridge_answered(report):
    assert report.get("bridge") is True, f"no bridge in the page: {report}"
    assert report.get("call", {}).get("settled") is True, f"the bridge call was not answered: {report}"


def check_reloaded(results):
    assert results.get("first_load"), "the page never loaded"
    bridge_answered(ready(results, 0))
    kills = results.get("kills", [])
    assert len(kills) == ALLOWED_RELOADS, f"kills: {kills}"
    for number, kill in enumerate(kills, start=1):
        assert kill["killed"] >= 1, f"kill {number}: no web process of the program was found"
        assert kill["reloaded"], f"kill {number}: the page did not load again"
        bridge_answered(ready(results, number))


def check_reason_line(results):
    lines = RELOAD_LINE.findall(results["stderr"])
    assert len(lines) == ALLOWED_RELOADS, \
        f"{len(lines)} reload lines on standard error, not {ALLOWED_RELOADS}:\n{results['stderr']}"
    assert all(reason == "it crashed" for reason in lines), f"reasons: {lines}"


def check_reloads_limited(results):
    past = results.get("kill_past_limit")
    assert past is not None, "the run did not get that far"
    assert past["killed"] >= 1, "no web process was found to kill"
    assert past["new_ready"] == 0 and past["new_requests"] == 0, \
        f"the page was loaded again past the limit: {past}"
    assert len(STOPPED_LINE.findall(results["stderr"])) == 1, \
        f"no line saying the page is not reloaded:\n{results['stderr']}"
    assert results.get("running_after_limit"), "the program ended instead of showing its message"


def check_closable(results):
    assert results.get("exit_code") == 0, f"exit status {results.get('exit_code')} after closing the window"


def check_error_page_shown(results):
    text = results.get("error_page_text", "")
    for expected in ("Velmo could not reach the application", results["expected_address"],
                     "Connection refused", "Try again"):
        assert expected in text, f"{expected!r} is not in the window's text: {text!r}"


def check_try_again(results):
    assert results.get("requests_before_try_again") == 0, \
        f"the page was asked for before the button: {results.get('requests_before_try_again')} times"
    assert results.get("loaded_after_try_again"), "the application did not load after Try again"
    report = ready(results, 0)
    assert report.get("href", "").endswith("/app/"), f"loaded {report.get('href')}"
    bridge_answered(report)


def check_tls_not_bypassed(results):
    text = results.get("error_page_text", "")
    for expected in ("Velmo could not reach the application", results["expected_address"],
                     "The connection is not secure", "Try again"):
        assert expected in text, f"{expected!r} is not in the window's text: {text!r}"
    assert results.get("refused_after_try_again"), "Try again did not reach the untrusted server"
    assert results.get("text_after_try_again") == text, \
        f"after Try again the window shows {results.get('text_after_try_again')!r}"
    assert results.get("untrusted_requests") == [], \
        f"the untrusted server was sent requests: {results.get('untrusted_requests')}"
    assert not [item for item in results["reports"] if item.get("kind") == "ready"], "the untrusted page loaded"


def check_retried_when_network_back(results):
    assert "Try again" in results.get("error_page_text", ""), \
        f"the error page was not shown first: {results.get('error_page_text')!r}"
    assert results.get("requests_before_network") == 0, "the page was asked for before the network came back"
    assert results.get("loaded_after_network"), "the application did not load when the network came back"
    bridge_answered(ready(results, 0))


if __name__ == "__main__":
    sys.exit(run_check(globals(), __doc__))
