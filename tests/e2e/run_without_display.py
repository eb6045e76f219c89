#!/usr/bin/env python3
"""Starts Velmo with no display to open: it must end with status 101 and say
why on standard error. Usage: run_without_display.py VELMO"""

import os
import subprocess
import sys
import tempfile

EXPECTED = "cannot open the display"


def main():
    with tempfile.TemporaryDirectory(prefix="velmo-nodisplay-") as home:
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY") and not key.startswith("XDG_")}
        env.update({"HOME": home, "XDG_DATA_HOME": home, "XDG_CACHE_HOME": home})
        result = subprocess.run([sys.argv[1]], env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=50, check=False)
    failures = []
    if result.returncode != 101:
        failures.append(f"status {result.returncode}, expected 101")
    if EXPECTED not in result.stderr:
        failures.append(f"standard error lacks {EXPECTED!r}")
    if failures:
        print("FAILED: " + "; ".join(failures) + f"\nstderr:\n{result.stderr}", file=sys.stderr)
        return 1
    print("ok: status 101, " + result.stderr.strip().splitlines()[-1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
