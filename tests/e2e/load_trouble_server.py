"""Servers for run_load_trouble.py on 127.0.0.1:port: one whose frontend
address answers with something the window cannot show until told to serve
the recovery page, one that serves a page with a link to such a file, one
that takes connections and never answers, and a listening socket whose
queue is full, so that no connection to it is ever accepted."""

import socket
import threading

from page_server import PAGE_DIR, LoopbackServer, ReportingHandler, Reports

UNSHOWABLE_TYPE = "application/octet-stream"
FILE_BODY = b"\x00\x01 bytes the window cannot show \xfe\xff"
RECOVERY_FILES = {"/app/": ("recovery.html", "text/html; charset=utf-8"),
                  "/app/common.js": ("common.js", "text/javascript; charset=utf-8"),
                  "/app/recovery.js": ("recovery.js", "text/javascript; charset=utf-8")}
LINK_FILES = {"/app/": ("unshowable_link.html", "text/html; charset=utf-8"),
              "/app/common.js": ("common.js", "text/javascript; charset=utf-8")}


def _make_handler(server):
    class Handler(ReportingHandler):
        reports = server.reports
        requests = server.requests

        def do_GET(self):
            if self.path == "/files/data.bin" or (self.path == "/app/" and server.mode == "unshowable"):
                # No Content-Disposition: nothing says it is an attachment.
                self.send_body(FILE_BODY, UNSHOWABLE_TYPE)
                return
            files = LINK_FILES if server.mode == "link" else RECOVERY_FILES
            found = files.get(self.path)
            if found is None:
                self.send_error(404)
                return
            self.send_body((PAGE_DIR / found[0]).read_bytes(), found[1])

    return Handler


class UnshowableServer(LoopbackServer):
    """mode: "unshowable" (the frontend address is a file of an unshowable
    type), "recovery" (the recovery page), "link" (a page with a link to
    such a file). `mode` may be changed while the server runs."""

    def __init__(self, port, mode):
        self.mode = mode
        self.reports = Reports()
        self.requests = []
        super().__init__(port, _make_handler(self))


class SilentServer:
    """Takes every connection on 127.0.0.1:port, reads what comes, and never
    answers, for as long as the `with` block lasts."""

    def __init__(self, port):
        self._listener = socket.create_server(("127.0.0.1", port))
        self._held = []
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self.connections = 0

    def _serve(self):
        self._listener.settimeout(0.2)
        while not self._stop.is_set():
            try:
                connection, _ = self._listener.accept()
            except socket.timeout:
                continue
            self.connections += 1
            connection.settimeout(0.2)
            self._held.append(connection)
            try:
                connection.recv(65536)
            except OSError:
                pass

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()
        for connection in self._held:
            connection.close()
        self._listener.close()


class FullBacklog:
    """A socket listening on 127.0.0.1:port that never accepts, its queue
    filled by connections of its own: the kernel drops every further
    connection request, as a server that has stopped taking any does."""

    FILLERS = 4
    PROBE_S = 2

    def __init__(self, port):
        self._listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._listener.bind(("127.0.0.1", port))
        self._fillers = []

    def __enter__(self):
        self._listener.listen(0)
        for _ in range(self.FILLERS):
            filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            filler.setblocking(False)
            try:
                filler.connect(("127.0.0.1", self._listener.getsockname()[1]))
            except BlockingIOError:
                pass
            self._fillers.append(filler)
        # The queue is full when one more connection is not taken.
        probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        probe.settimeout(self.PROBE_S)
        try:
            probe.connect(self._listener.getsockname())
            full = False
        except (socket.timeout, OSError):
            full = True
        finally:
            probe.close()
        if not full:
            self.__exit__(None, None, None)
            raise SystemExit("the listening socket's queue could not be filled")
        return self

    def __exit__(self, *exc):
        for filler in self._fillers:
            filler.close()
        self._listener.close()
