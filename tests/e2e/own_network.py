"""Runs an end-to-end script again in a network namespace of its own, with
loopback up: its servers and the program then have the fixed test port to
themselves, so cases that wait for real time run side by side with the
rest instead of one after another."""

import os
import shutil
import subprocess
import sys

OWN_NETWORK_MARK = "VELMO_E2E_OWN_NETWORK"


def in_own_network():
    return os.environ.get(OWN_NETWORK_MARK) == "1"


def why_no_own_network():
    """Why no network namespace can be made here, or None when one can."""
    if shutil.which("unshare") is None or shutil.which("ip") is None:
        return "unshare or ip is missing"
    if subprocess.run(["unshare", "-rn", "true"], capture_output=True, check=False).returncode != 0:
        return "no network namespace can be made here"
    return None


def own_network_command(script, args, with_route):
    """The command that runs `script` with `args` in a new user and network
    namespace, and the environment that tells it so. Without `with_route`
    only loopback is up and there is no route out, which GIO's network
    monitor reads as no network; with it, a default route through loopback
    makes the network count as up."""
    setup = "ip link set lo up"
    if with_route:
        setup += " && ip route add default dev lo"
    command = f'{setup} && exec "{sys.executable}" "$@"'
    return (["unshare", "-rn", "sh", "-c", command, "sh", str(script), *args],
            {**os.environ, OWN_NETWORK_MARK: "1"})


def rerun_in_own_network(script, with_route):
    """Runs `script` with this process's arguments in a network of its own
    (own_network_command); returns its status."""
    command, env = own_network_command(script, sys.argv[1:], with_route)
    return subprocess.run(command, env=env, check=False).returncode
