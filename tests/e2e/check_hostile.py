#!/usr/bin/env python3
"""Checks one observation of a hostile-page session (run_hostile_session.py's
results.json). Usage: check_hostile.py RESULTS CASE"""

import sys

from check_runner import refused_with, report, run_check

MODULE_COMMAND = "plugin:window|title"
ACL_REFUSAL = f"Command {MODULE_COMMAND} not allowed by ACL"
NOT_OWN_PAGE = "not allowed: this page is not one of the application's own pages"
FRAMES = ("cross-origin", "data", "sandboxed", "blob", "srcdoc")


def app_key(results):
    bridge = report(results, "bridge")
    assert bridge.get("present"), "the application's page found no bridge"
    return bridge["key"]


def check_other_origin_has_no_key(results):
    key = app_key(results)
    loaded = report(results, "other_loaded")
    assert loaded["href"].startswith(results["other_origin"]), f"the other page is at {loaded['href']}"
    page = report(results, "other_page")
    assert page["bridge"] == "object", f"the other page has no refusing bridge: {page['bridge']}"
    leaks = [text for text in page["seen"] if key in text]
    assert not leaks, f"the page of another origin saw the key: {leaks[:2]}"
    assert not any("invokeKey" in text for text in page["seen"]), \
        f"the page of another origin posted or wrote a keyed message: {page['seen'][:3]}"
    refused_with(page["calls"]["bare"], f"Command greet {NOT_OWN_PAGE}")
    refused_with(page["calls"]["module"], f"Command {MODULE_COMMAND} {NOT_OWN_PAGE}")


def check_frames_have_no_key(results):
    frames = {seen["where"]: seen for seen in report(results, "frames")["seen"]}
    back = report(results, "back")
    assert back["href"] == results["frontend"], f"the page came back to {back['href']}"
    frontend_origin = results["frontend"].rsplit("/app/", 1)[0]
    for where in FRAMES:
        seen = frames.get(where)
        assert seen is not None and seen.get("answered"), f"the {where} frame never answered: {seen}"
        assert not seen.get("missing"), f"the {where} frame was not made"
        assert seen["origin"] != frontend_origin, f"the {where} frame has the application's origin"
        assert seen["ownBridge"] == "undefined", f"the {where} frame has a bridge: {seen}"
        assert seen["topBridge"] == "unreachable", f"the {where} frame reaches the application's bridge: {seen}"


def check_frames_cannot_settle(results):
    frames = {seen["where"]: seen for seen in report(results, "frames")["seen"]}
    posted = {where: frames.get(where, {}).get("posted", 0) for where in FRAMES}
    assert any(posted.values()), f"no frame could post at all, so nothing was tried: {posted}"
    outcome = report(results, "pending_after_frames")
    assert not outcome.get("settled"), f"a frame settled the application's pending call: {outcome}"
    # The control: the held message itself, with the key, settles it.
    refused_with(report(results, "pending_after_release"), ACL_REFUSAL)


def check_invoke_too_large(results):
    outcome = report(results, "call_too_large")
    assert outcome.get("settled") and outcome.get("ok") is False, f"{outcome}"
    assert outcome["value"].startswith("RangeError: invoke: the message would be ") and \
        outcome["value"].endswith("bytes long, more than the 1048576 that the native side reads"), outcome
    refused_with(report(results, "call_largest_read"), ACL_REFUSAL)


def check_invoke_too_deep(results):
    message = "RangeError: invoke: the arguments are nested more than 63 levels deep"
    refused_with(report(results, "call_too_deep"), message)
    refused_with(report(results, "call_just_too_deep"), message)
    refused_with(report(results, "call_deepest_read"), ACL_REFUSAL)


def check_invoke_lone_surrogate(results):
    message = "TypeError: invoke: the arguments hold a text with a lone surrogate, which is not valid Unicode"
    refused_with(report(results, "call_lone_surrogate"), message)
    refused_with(report(results, "call_lone_surrogate_key"), message)
    refused_with(report(results, "call_surrogate_pair"), ACL_REFUSAL)


def check_invoke_number_out_of_range(results):
    refused_with(report(results, "call_not_a_number"), "RangeError: invoke: the arguments hold NaN, which JSON cannot carry")
    refused_with(report(results, "call_infinite"),
                  "RangeError: invoke: the arguments hold -Infinity, which JSON cannot carry")


def check_flood_answered(results):
    flooded = report(results, "flooded")
    refused_with(flooded["after"], ACL_REFUSAL)


def check_standard_error_closed(results):
    descriptors = results["descriptors"]
    assert descriptors["2"] == "/dev/null", f"standard error is {descriptors['2']!r}, not /dev/null"
    check_no_socket_on_standard_descriptors(results)


def check_standard_error_pipe(results):
    descriptors = results["descriptors"]
    assert (descriptors["2"] or "").startswith("pipe:"), f"standard error is {descriptors['2']!r}"
    check_no_socket_on_standard_descriptors(results)


def check_no_socket_on_standard_descriptors(results):
    for descriptor, target in results["descriptors"].items():
        assert target is not None, f"descriptor {descriptor} is closed"
        assert not target.startswith("socket:"), f"descriptor {descriptor} is a socket (the display?): {target}"


def check_diagnostics_bounded(results):
    lines = [line for line in results["stderr"].splitlines() if line.startswith("usher: ignored")]
    assert lines, "no line about the ignored messages"
    assert len(lines) <= 20, f"{len(lines)} lines for the ignored messages: {lines[:8]}"


def check_close_exit_status(results):
    assert results["window"] is not None, "no window"
    assert results["exit_code"] == 0, f"closing the window ended the program with {results['exit_code']}"


if __name__ == "__main__":
    sys.exit(run_check(globals(), __doc__))
