"""Display numbers for the tests' X servers that no other server uses, also
across network namespaces.

Xvfb compiles its keymap to a file named after its display number
(/var/lib/xkb/server-N.xkm, or /tmp where that is not writable): xkbcomp
removes and creates the file, the server reads and removes it. Two servers
starting on one number at once break each other's keymap ("Failed to
compile keymap"). Left to pick its own number (-displayfd), a server in a
network namespace of its own sees only the sockets of that namespace and
takes the lowest number, the same one as every other such server. So each
server gets a number claimed here: a lock on a file in a folder that every
namespace shares, held for the server's life, and not in use by a server
this namespace can see."""

import fcntl
import os
import pathlib
import socket
import tempfile

CLAIMS = pathlib.Path(tempfile.gettempdir()) / "velmo-test-displays"
FIRST = 100
LAST = 999


def _socket_in_use(number):
    """True when an X server in this network namespace, or one with a socket
    file, already answers on the number."""
    if pathlib.Path(f"/tmp/.X11-unix/X{number}").exists() or \
            pathlib.Path(f"/tmp/.X{number}-lock").exists():
        return True
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        probe.bind(f"\0/tmp/.X11-unix/X{number}")
    except OSError:
        return True
    finally:
        probe.close()
    return False


def _open_claim(path):
    # Without O_CREAT where the file is there: another user's file in a
    # sticky folder may not be opened with it (fs.protected_regular).
    try:
        return os.open(path, os.O_RDONLY)
    except FileNotFoundError:
        return os.open(path, os.O_RDONLY | os.O_CREAT, 0o644)


class DisplayNumber:
    """Claims a free display number until closed."""

    def __init__(self):
        self.number = None
        self._claim = None
        try:
            CLAIMS.mkdir()
            os.chmod(CLAIMS, 0o1777)  # one folder for every user's test runs
        except FileExistsError:
            pass
        for number in range(FIRST, LAST + 1):
            claim = _open_claim(CLAIMS / str(number))
            try:
                fcntl.flock(claim, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except OSError:
                os.close(claim)
                continue
            if _socket_in_use(number):
                os.close(claim)
                continue
            self.number, self._claim = number, claim
            return
        raise SystemExit(f"no free display number from {FIRST} to {LAST}")

    def close(self):
        if self._claim is not None:
            os.close(self._claim)
            self._claim = None
