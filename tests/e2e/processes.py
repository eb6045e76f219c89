"""The machine's processes as /proc tells them, for the drivers that look
at the program's helper processes."""

import pathlib

# The kernel keeps 15 characters of a process's name.
WEB_PROCESS_NAME = "WebKitWebProces"
NETWORK_PROCESS_NAME = "WebKitNetworkPr"


def processes():
    """Each process's name, state, parent and process group, by its id."""
    found = {}
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            # pid (name) state ppid pgrp ...: the name may hold spaces and
            # parentheses, so the fields are those after its last ")".
            name, rest = (entry / "stat").read_text().split("(", 1)[1].rsplit(")", 1)
        except (OSError, ValueError, IndexError):
            continue
        fields = rest.split()
        found[int(entry.name)] = {"name": name, "state": fields[0], "ppid": int(fields[1]), "pgid": int(fields[2])}
    return found


def web_processes(root_pid):
    """The WebKit web processes among the descendants of root_pid."""
    table = processes()
    found = []
    for pid, info in table.items():
        ancestor = info["ppid"]
        while ancestor not in (0, 1, root_pid) and ancestor in table:
            ancestor = table[ancestor]["ppid"]
        if ancestor == root_pid and info["name"].startswith(WEB_PROCESS_NAME):
            found.append(pid)
    return found


def live_group_members(pgid):
    """The processes of group `pgid` that have not ended (zombies have)."""
    return [pid for pid, info in processes().items() if info["pgid"] == pgid and info["state"] != "Z"]
