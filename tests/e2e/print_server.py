"""A private CUPS print server for one test: its own cupsd, listening on a
loopback port, with its configuration, spool and logs in a temporary folder,
and one raw printer (no driver, no filters) whose device is a small backend
that writes each job's document to a file, beside the job's copies and
options."""

import os
import pathlib
import shutil
import signal
import socket
import subprocess
import tempfile
import time

PRINTER = "Velmo_Test_Printer"
CUPSD = "/usr/sbin/cupsd"
CUPS_PROGRAMS = pathlib.Path("/usr/lib/cups")
BACKEND = "velmo-test"

# argv: job id, user, title, copies, options and, for a raw queue, the file.
BACKEND_SCRIPT = r"""#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct velmo-test "Unknown" "Velmo test printer"'
  exit 0
fi
out="${DEVICE_URI#velmo-test:}"
printf 'title=%s\ncopies=%s\noptions=%s\n' "$3" "$4" "$5" > "$out.job"
cat "${6:-/dev/stdin}" > "$out.part"
mv "$out.part" "$out"
"""


class Unavailable(Exception):
    """cupsd cannot run here."""


def free_loopback_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class PrintServer:
    def __init__(self):
        self.root = None
        self.port = None
        self._process = None

    def address(self):
        return f"127.0.0.1:{self.port}"

    @property
    def output(self):
        """Where the printer puts what it was sent."""
        return self.root / "printed" / "job"

    def job_record(self):
        """The title, copies and options the printer was given, once it has a job."""
        path = self.output.with_name("job.job")
        if not path.exists():
            return None
        return dict(line.split("=", 1) for line in path.read_text().splitlines() if "=" in line)

    def access_log(self):
        path = self.root / "log" / "access_log"
        return path.read_text(errors="replace") if path.exists() else ""

    def error_log(self):
        path = self.root / "log" / "error_log"
        return path.read_text(errors="replace") if path.exists() else ""

    def __enter__(self):
        if not os.access(CUPSD, os.X_OK) or not (CUPS_PROGRAMS / "daemon" / "cups-exec").exists():
            raise Unavailable(f"no {CUPSD} (Debian's cups-daemon)")
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="velmo-cups-"))
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        root = self.root
        for name in ("conf", "spool", "spool/tmp", "state", "cache", "log", "printed", "bin/backend"):
            (root / name).mkdir(mode=0o700, parents=True, exist_ok=True)
        # cupsd runs its helpers from its program folder: the system's, and
        # the printer's backend, which without read and execute for others
        # runs as the user who runs cupsd.
        for name in ("daemon", "notifier", "filter"):
            if (CUPS_PROGRAMS / name).exists():
                (root / "bin" / name).symlink_to(CUPS_PROGRAMS / name)
        backend = root / "bin" / "backend" / BACKEND
        backend.write_text(BACKEND_SCRIPT)
        backend.chmod(0o700)
        self.port = free_loopback_port()
        (root / "conf" / "cups-files.conf").write_text(
            f"ServerRoot {root}/conf\nRequestRoot {root}/spool\nTempDir {root}/spool/tmp\n"
            f"StateDir {root}/state\nCacheDir {root}/cache\nServerBin {root}/bin\n"
            f"DataDir /usr/share/cups\nAccessLog {root}/log/access_log\n"
            f"ErrorLog {root}/log/error_log\nPageLog {root}/log/page_log\n"
            f"SystemGroup root\nFileDevice No\n")
        (root / "conf" / "cupsd.conf").write_text(
            f"Listen 127.0.0.1:{self.port}\nLogLevel debug\nAccessLogLevel all\nBrowsing No\nWebInterface No\n"
            "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n")
        (root / "conf" / "printers.conf").write_text(
            f"<Printer {PRINTER}>\nInfo Velmo test printer\nDeviceURI {BACKEND}:{self.output}\n"
            "State Idle\nAccepting Yes\nShared No\n</Printer>\n")
        log = open(root / "log" / "cupsd.out", "wb")
        with log:
            self._process = subprocess.Popen(
                [CUPSD, "-f", "-c", str(root / "conf" / "cupsd.conf"), "-s", str(root / "conf" / "cups-files.conf")],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                raise Unavailable(f"cupsd ended with status {self._process.returncode}: "
                                  f"{(root / 'log' / 'cupsd.out').read_text(errors='replace')[-1000:]}"
                                  f"{self.error_log()[-2000:]}")
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)
        raise Unavailable("cupsd did not listen within 20 s")

    def pause(self):
        """Stops the server where it stands: connections are taken by the
        system, and nothing answers them, until resume()."""
        self._process.send_signal(signal.SIGSTOP)

    def resume(self):
        self._process.send_signal(signal.SIGCONT)

    def __exit__(self, *exc):
        if self._process is not None and self._process.poll() is None:
            self._process.send_signal(signal.SIGCONT)
            self._process.terminate()
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        if self.root is not None:
            shutil.rmtree(self.root, ignore_errors=True)
