"""A loopback HTTP server for the sessions of run_shell_safety.py: serves one
page at the frontend address, attachments (Content-Disposition: attachment),
a download that breaks off, and a frame that asks for a password; records
the page's reports (POST /report) and every request line."""

import json
import pathlib
import urllib.parse

from page_server import PAGE_DIR, LoopbackServer, ReportingHandler, Reports

# A download whose server promises this many bytes and sends only a few.
BROKEN_LENGTH = 1_000_000


class Attachment:
    def __init__(self, filename, body, broken=False):
        self.filename = filename
        self.body = body
        self.broken = broken


def _disposition(filename):
    return f"attachment; filename=\"{filename}\""


def _make_handler(server):
    class Handler(ReportingHandler):
        protocol_version = "HTTP/1.1"
        reports = server.reports
        requests = server.requests

        def do_GET(self):
            path = urllib.parse.urlsplit(self.path).path
            if path == "/app/":
                page = (PAGE_DIR / server.page).read_text()
                page = page.replace("<html>", f"<html data-kind=\"{server.kind}\">", 1)
                self.send_body(page.encode(), "text/html; charset=utf-8")
            elif path == "/app/common.js":
                self.send_body((PAGE_DIR / "common.js").read_bytes(), "text/javascript; charset=utf-8")
            elif path == "/attachments":
                names = [str(index) for index in range(len(server.attachments))]
                self.send_body(json.dumps(names).encode(), "application/json")
            elif path.startswith("/attachment/"):
                self._attachment(urllib.parse.unquote(path[len("/attachment/"):]))
            elif path == "/protected":
                self.send_response(401)
                self.send_header("WWW-Authenticate", "Basic realm=\"velmo test\"")
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send_error(404)

        def _attachment(self, index):
            try:
                attachment = server.attachments[int(index)]
            except (ValueError, IndexError):
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Disposition", _disposition(attachment.filename))
            self.send_header("Cache-Control", "no-store")
            if attachment.broken:
                self.send_header("Content-Length", str(BROKEN_LENGTH))
                self.end_headers()
                self.wfile.write(attachment.body)
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(2)
                return
            self.send_header("Content-Length", str(len(attachment.body)))
            self.end_headers()
            self.wfile.write(attachment.body)

    return Handler


class SafetyServer(LoopbackServer):
    """Serves `page` (a file of page/) at /app/."""

    def __init__(self, port, page, kind="", attachments=()):
        self.page = page
        self.kind = kind
        self.attachments = list(attachments)
        self.reports = Reports()
        self.requests = []
        super().__init__(port, _make_handler(self))
