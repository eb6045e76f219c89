#!/usr/bin/env python3
"""Loads a page from the shell's own page protocol under Xvfb and checks what
the page reports: its origin and path, that the document and its script file
were served with types the web view runs, that the content policy let the
hashed inline script run and blocked the other, the pattern object, and
that the freeze-prototype script ran before the page's scripts.
Usage: run_own_page.py OWN-PAGE-PROGRAM"""

import json
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from desktop import Desktop  # noqa: E402

TIMEOUT_S = 40

EXPECTED = {
    "origin": "usher://localhost",
    "path": "/",
    "title": "own page",
    "hashed": True,
    "unhashed": False,
    "pattern": {"pattern": "brownfield"},
    "bridge": "object",
    "secure": True,
    "frozen": True,
}


def main():
    with Desktop() as desktop:
        try:
            done = subprocess.run([sys.argv[1]], env=desktop.env(), stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=TIMEOUT_S)
        except subprocess.TimeoutExpired as timeout:
            print(f"FAILED: no page reported within {TIMEOUT_S} s; output {timeout.stdout!r} "
                  f"{timeout.stderr!r}", file=sys.stderr)
            return 1
    lines = [line for line in done.stdout.splitlines() if line.startswith("page ")]
    if done.returncode != 0 or not lines:
        print(f"FAILED: status {done.returncode}, output {done.stdout!r}, errors {done.stderr!r}",
              file=sys.stderr)
        return 1
    _, address, body = lines[0].split(" ", 2)
    report = json.loads(body)
    failures = []
    if address != "usher://localhost/":
        failures.append(f"page address {address!r}")
    for key, value in EXPECTED.items():
        if report.get(key) != value:
            failures.append(f"{key}: expected {value!r}, got {report.get(key)!r}")
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    if not failures:
        print(f"ok: {report}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
