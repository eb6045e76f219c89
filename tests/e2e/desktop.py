"""A private X display (Xvfb, 1920x1080) and a fresh user environment
(temporary HOME, XDG data and cache folders) for programs under test."""

import os
import pathlib
import select
import shutil
import subprocess
import tempfile

from display_number import DisplayNumber

SCREEN = "1920x1080x24"
START_TIMEOUT_S = 20
DISPLAY_REFUSED = "cannot open the display"

# Servers sharing a display number share files: the socket in /tmp/.X11-unix
# and the keymap compiled at each start and reset (display_number.py). So each
# server has a number of its own, never resets (one server lives for one
# session), and listens only on the abstract socket, which belongs to the
# server's network namespace and goes with the process.
XVFB_OPTIONS = ("-nolisten", "tcp", "-nolisten", "unix", "-noreset")


class Desktop:
    def __init__(self):
        self._xvfb = None
        self._number = None
        self._log = None
        self.display = None
        self.root = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="velmo-e2e-"))
        for name in ("home", "data", "cache", "config", "runtime"):
            (self.root / name).mkdir(mode=0o700)
        self._log = self.root / "xvfb.log"
        read_end, write_end = os.pipe()
        with os.fdopen(read_end) as reader, open(self._log, "wb") as log:
            # The server writes its number to -displayfd once it takes clients.
            self._number = DisplayNumber()
            try:
                self._xvfb = subprocess.Popen(
                    ["Xvfb", f":{self._number.number}", "-displayfd", str(write_end),
                     "-screen", "0", SCREEN, *XVFB_OPTIONS],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
            finally:
                os.close(write_end)
            ready, _, _ = select.select([reader], [], [], START_TIMEOUT_S)
            number = reader.readline().strip() if ready else ""
        if not number:
            raise SystemExit(f"Xvfb did not start\n{self.server_log()}")
        self.display = f":{number}"
        # Our server answers on that number before any program is started.
        check = self.run("xdpyinfo", timeout=START_TIMEOUT_S)
        if check.returncode != 0:
            raise SystemExit(f"display {self.display} does not answer: {check.stderr.strip()}\n"
                             f"{self.server_log()}")

    def server_log(self):
        """What the X server said, and whether it still runs."""
        running = self._xvfb is not None and self._xvfb.poll() is None
        state = "running" if running else f"ended with status {self._xvfb.returncode}" \
            if self._xvfb is not None else "never started"
        text = self._log.read_text(errors="replace")[-2000:] if self._log and self._log.exists() else ""
        return f"Xvfb ({state}) said: {text.strip() or '(nothing)'}"

    def require_display_opened(self, stderr_text, program="the program"):
        """Ends the session step with an error when a program could not open
        this display, so the failure names its cause instead of passing on
        empty results to the checks."""
        if DISPLAY_REFUSED in stderr_text:
            raise SystemExit(f"{program} could not open display {self.display}:\n"
                             f"{stderr_text.strip()[-1000:]}\n{self.server_log()}")

    def __exit__(self, *exc):
        if self._xvfb is not None:
            self._xvfb.terminate()
            try:
                self._xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._xvfb.kill()
                self._xvfb.wait()
            self._xvfb = None
        if self._number is not None:
            self._number.close()
            self._number = None
        if self.root is not None:
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None

    def env(self):
        """The environment for a program on this desktop: nothing of the
        caller's session leaks in (no Wayland, no session bus)."""
        env = {key: value for key, value in os.environ.items()
               if key not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY")
               and not key.startswith("XDG_")}
        env.update({
            "DISPLAY": self.display,
            "HOME": str(self.root / "home"),
            "XDG_DATA_HOME": str(self.root / "data"),
            "XDG_CACHE_HOME": str(self.root / "cache"),
            "XDG_CONFIG_HOME": str(self.root / "config"),
            "XDG_RUNTIME_DIR": str(self.root / "runtime"),
            "GDK_BACKEND": "x11",
            "NO_AT_BRIDGE": "1",
        })
        return env

    def run(self, *args, timeout=10):
        """Runs an X tool on this display; returns the completed process."""
        result = subprocess.run(list(args), env=self.env(), capture_output=True, text=True,
                                timeout=timeout, check=False)
        return result

    def screenshot(self, path):
        """A picture of the whole screen, for a person to look at; skipped
        where ImageMagick is not installed."""
        if shutil.which("import") is not None:
            self.run("import", "-window", "root", str(path), timeout=30)
