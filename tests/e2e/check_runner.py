"""Runs one named check of a session's results.json: the check functions of
the calling script are named check_<observation>. A results file that says
"skipped" (the session could not be set up here) ends with status 77, which
CTest counts as skipped."""

import json
import sys

SKIPPED = 77


def report(results, kind):
    """The first report of that kind that the page sent."""
    for item in results["reports"]:
        if item.get("kind") == kind:
            return item
    raise AssertionError(f"the page sent no {kind!r} report; it sent "
                         f"{[item.get('kind') for item in results['reports']]}")


def refused_with(outcome, message):
    """The page's call settled as a failure with exactly that message."""
    assert outcome.get("settled"), f"the call never settled: {outcome}"
    assert outcome.get("ok") is False, f"the call succeeded: {outcome}"
    assert outcome.get("value") == message, f"refused with {outcome.get('value')!r}, not {message!r}"


def run_check(namespace, usage):
    if len(sys.argv) != 3:
        print(usage, file=sys.stderr)
        return 2
    with open(sys.argv[1]) as source:
        results = json.load(source)
    name = sys.argv[2]
    check = namespace.get(f"check_{name}")
    if check is None:
        print(f"no such check: {name}", file=sys.stderr)
        return 2
    if "skipped" in results:
        print(f"{name}: skipped, {results['skipped']}")
        return SKIPPED
    try:
        check(results)
    except AssertionError as failure:
        print(f"FAILED {name}: {failure}", file=sys.stderr)
        return 1
    print(f"ok {name}")
    return 0
