#!/usr/bin/env python3
"""Starts two test displays at the same time, each in a network namespace of
its own, as cases running side by side do, and checks that both answer and
that their numbers differ (servers sharing a number break each other's
keymap at start). Ends with 77 (skipped) where Xvfb is missing or no
namespace can be made."""

import shutil
import subprocess
import sys

from desktop import Desktop
from own_network import own_network_command, why_no_own_network

SKIPPED = 77
HOLDERS = 2
READY_TIMEOUT_S = 60


def hold():
    """One display: says its number, then lives until standard input closes."""
    with Desktop() as desktop:
        print(desktop.display, flush=True)
        sys.stdin.read()
    return 0


def start_holder():
    command, env = own_network_command(__file__, ["--hold"], with_route=False)
    return subprocess.Popen(command, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--hold":
        return hold()
    reason = "Xvfb is not installed" if shutil.which("Xvfb") is None else why_no_own_network()
    if reason is not None:
        print(f"skipped: {reason}")
        return SKIPPED
    holders = [start_holder() for _ in range(HOLDERS)]
    displays, failures = [], []
    try:
        for holder in holders:
            line = holder.stdout.readline().strip()
            if line:
                displays.append(line)
            else:
                holder.wait(timeout=READY_TIMEOUT_S)
                failures.append(f"a display did not start: {holder.stderr.read().strip()}")
    finally:
        for holder in holders:
            holder.stdin.close()
            holder.wait(timeout=READY_TIMEOUT_S)
    print(f"displays: {displays}")
    if not failures and len(set(displays)) != len(displays):
        failures.append(f"displays share a number: {displays}")
    for failure in failures:
        print(f"FAILED {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
