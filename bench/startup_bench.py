#!/usr/bin/env python3
"""Start-up benchmark: Velmo against the bare WebKitGTK program.

Both programs are started under Xvfb against the same page on loopback, five
runs each, alternating, each run on a fresh display with fresh data and cache
folders. For each run it measures the time from exec to the page's load event
(the page POSTs to the test server on load; the server's receipt time counts
for both programs) and the resident memory of the program's whole process
tree (the sum of VmRSS over the program and its web processes, from /proc),
taken a fixed time after the load. It prints the medians and the ratios.

Usage: bench/startup_bench.py [--build-dir build] [--runs 5]
Needs a build with tests and benchmarks (the loopback Velmo and bare_webkit).
"""

import argparse
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import time

REPO = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO / "tests" / "e2e"))
from desktop import Desktop  # noqa: E402
from page_server import PageServer  # noqa: E402

GOAL_RATIO = 1.05
LOAD_TIMEOUT_S = 60
SETTLE_AFTER_LOAD_S = 1.0


def cached_port(build_dir):
    cache = (build_dir / "CMakeCache.txt").read_text()
    match = re.search(r"^VELMO_E2E_PORT:STRING=(\d+)$", cache, re.MULTILINE)
    if not match:
        raise SystemExit(f"{build_dir} has no VELMO_E2E_PORT: configure it with tests on")
    return int(match.group(1))


def process_tree(root_pid):
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            stat = pathlib.Path(f"/proc/{entry}/stat").read_text()
        except OSError:
            continue
        # The command name may hold spaces and parentheses: split after the last ')'.
        fields = stat[stat.rindex(")") + 2:].split()
        parents[int(entry)] = int(fields[1])
    tree, frontier = {root_pid}, [root_pid]
    while frontier:
        parent = frontier.pop()
        for pid, ppid in parents.items():
            if ppid == parent and pid not in tree:
                tree.add(pid)
                frontier.append(pid)
    return tree


def resident_kib(pids):
    total = 0
    for pid in pids:
        try:
            status = pathlib.Path(f"/proc/{pid}/status").read_text()
        except OSError:
            continue
        match = re.search(r"^VmRSS:\s*(\d+) kB", status, re.MULTILINE)
        if match:
            total += int(match.group(1))
    return total


def one_run(command, server):
    with Desktop() as desktop:
        seen = len(server.reports.all())
        started = time.monotonic()
        program = subprocess.Popen(command, env=desktop.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = started + LOAD_TIMEOUT_S
            load = None
            while load is None and time.monotonic() < deadline and program.poll() is None:
                fresh = server.reports.all()[seen:]
                load = next((item for item in fresh if item["report"].get("kind") == "load"), None)
                if load is None:
                    time.sleep(0.005)
            if load is None:
                raise SystemExit(f"{command[0]} did not load the page (status {program.poll()})")
            time.sleep(SETTLE_AFTER_LOAD_S)
            tree = process_tree(program.pid)
            return {"load_s": load["at"] - started, "rss_kib": resident_kib(tree),
                    "processes": len(tree)}
        finally:
            program.terminate()
            try:
                program.wait(timeout=10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=str(REPO / "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()
    build_dir = pathlib.Path(args.build_dir).resolve()
    port = cached_port(build_dir)
    programs = {
        "velmo": [str(build_dir / "tests" / "e2e" / "loopback" / "src" / "velmo")],
        "bare_webkit": [str(build_dir / "bench" / "bare_webkit" / "bare_webkit"),
                        f"http://127.0.0.1:{port}/app/"],
    }
    for command in programs.values():
        if not os.access(command[0], os.X_OK):
            raise SystemExit(f"missing {command[0]}: build the project first")

    runs = {name: [] for name in programs}
    with PageServer(port, mode="bench") as server:
        for index in range(args.runs):
            for name, command in programs.items():
                result = one_run(command, server)
                runs[name].append(result)
                print(f"run {index + 1} {name:12} load {result['load_s'] * 1000:7.1f} ms  "
                      f"rss {result['rss_kib'] / 1024:7.1f} MiB  ({result['processes']} processes)")

    medians = {name: {"load_s": statistics.median(r["load_s"] for r in results),
                      "rss_kib": statistics.median(r["rss_kib"] for r in results)}
               for name, results in runs.items()}
    ratios = {key: medians["velmo"][key] / medians["bare_webkit"][key] for key in ("load_s", "rss_kib")}
    print()
    for name, median in medians.items():
        print(f"median {name:12} load {median['load_s'] * 1000:7.1f} ms  rss {median['rss_kib'] / 1024:7.1f} MiB")
    for key, label in (("load_s", "time to load"), ("rss_kib", "resident memory")):
        verdict = "within" if ratios[key] <= GOAL_RATIO else "OVER"
        print(f"ratio velmo/bare {label:16} {ratios[key]:.3f} ({verdict} the goal of {GOAL_RATIO})")
    if args.json:
        pathlib.Path(args.json).write_text(json.dumps({"runs": runs, "medians": medians, "ratios": ratios}, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
