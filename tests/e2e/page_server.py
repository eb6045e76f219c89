"""A small HTTP server on loopback that serves the end-to-end test page and
records what the page reports back (POST /report, a JSON object a request)."""

import http.server
import json
import pathlib
import ssl
import threading
import time

PAGE_DIR = pathlib.Path(__file__).resolve().parent / "page"
MAX_REPORT_BYTES = 64 * 1024

# What the server sends for each address; "/app/" is the frontend address,
# "/other/" the page of another origin that the end-to-end page goes on to.
PAGES = {
    "e2e": {"/app/": "index.html", "/app/common.js": "common.js", "/app/e2e.js": "e2e.js"},
    "other": {"/other/": "other.html", "/other/common.js": "common.js", "/other/other.js": "other.js"},
    "bench": {"/app/": "bench.html"},
    "recovery": {"/app/": "recovery.html", "/app/common.js": "common.js", "/app/recovery.js": "recovery.js"},
    "tls_hop": {"/app/": "tls_hop.html"},
    "app_data": {"/app/": "app_data.html", "/app/common.js": "common.js"},
    "file_drop": {"/app/": "file_drop.html", "/app/common.js": "common.js"},
}
OTHER_ORIGIN_PATH = "/app/other-origin"
CONTENT_TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8"}


class Reports:
    """The reports received so far, each with the time it arrived."""

    def __init__(self):
        self._lock = threading.Condition()
        self._items = []

    def add(self, report):
        with self._lock:
            self._items.append({"at": time.monotonic(), "report": report})
            self._lock.notify_all()

    def all(self):
        with self._lock:
            return list(self._items)

    def wait_for(self, predicate, timeout):
        """Returns the first report for which predicate holds, or None."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                for item in self._items:
                    if predicate(item["report"]):
                        return item
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self._lock.wait(remaining)


class ReportingHandler(http.server.BaseHTTPRequestHandler):
    """What every test server's handler shares: the page's reports (POST
    /report, a JSON object) go to `reports`, every request line to
    `requests`; `send_body` answers with a body that is never cached."""

    reports = None
    requests = None

    def log_message(self, fmt, *args):  # keep the test's output quiet
        self.requests.append(self.requestline)

    def send_body(self, body, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def send_page_file(self, name):
        """Answers with a file of the page folder, its type by its ending."""
        self.send_body((PAGE_DIR / name).read_bytes(), CONTENT_TYPES[pathlib.Path(name).suffix])

    def do_POST(self):
        if self.path != "/report":
            self.send_error(404)
            return
        length = int(self.headers.get("Content-Length", "0"))
        if length <= 0 or length > MAX_REPORT_BYTES:
            self.send_error(413)
            return
        try:
            report = json.loads(self.rfile.read(length))
        except ValueError:
            self.send_error(400)
            return
        self.reports.add(report)
        self.send_response(204)
        self.send_header("Content-Length", "0")
        self.end_headers()


def _make_handler(pages, reports, requests, other_origin):
    class Handler(ReportingHandler):
        def do_GET(self):
            if other_origin is not None and self.path == OTHER_ORIGIN_PATH:
                self.send_body(other_origin.encode(), "text/plain; charset=utf-8")
                return
            name = pages.get(self.path)
            if name is None:
                self.send_error(404)
                return
            self.send_page_file(name)

    Handler.reports = reports
    Handler.requests = requests
    return Handler


class LoopbackServer:
    """An HTTP server on 127.0.0.1:port (0: a free port) that runs in a
    thread of its own while the `with` block lasts. With tls, a (certificate
    file, key file) pair, it serves https."""

    def __init__(self, port, handler, tls=None):
        try:
            self._server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        except OSError as error:
            raise SystemExit(f"cannot listen on 127.0.0.1:{port}: {error}") from error
        self._server.daemon_threads = True
        self._scheme = "http"
        if tls is not None:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*tls)
            self._server.socket = context.wrap_socket(self._server.socket, server_side=True)
            self._scheme = "https"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)

    def address(self, path="/app/"):
        host, port = self._server.server_address[:2]
        return f"{self._scheme}://{host}:{port}{path}"

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()


class PageServer(LoopbackServer):
    """Serves one set of pages. Servers may share one record of reports.
    With other_origin, OTHER_ORIGIN_PATH answers that address."""

    def __init__(self, port, mode="e2e", reports=None, other_origin=None, tls=None):
        self.reports = Reports() if reports is None else reports
        self.requests = []
        super().__init__(port, _make_handler(PAGES[mode], self.reports, self.requests, other_origin), tls)
