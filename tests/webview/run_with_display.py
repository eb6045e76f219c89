#!/usr/bin/env python3
"""Runs a test program on a private Xvfb display with fresh HOME and XDG
folders (tests/e2e/desktop.py). Usage: run_with_display.py PROGRAM [ARGS...]
Ends with the program's status; with 77 (skipped) where Xvfb is missing."""

import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))
from desktop import Desktop  # noqa: E402

SKIPPED = 77


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("Xvfb") is None:
        print("skipped: Xvfb is not installed")
        return SKIPPED
    with Desktop() as desktop:
        return subprocess.run(sys.argv[1:], env=desktop.env(), check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
