"""A loopback HTTP server for the sessions of run_shell_safety.py: serves one
page at the frontend address, attachments (Content-Disposition: attachment),
downloads that break off (/cut/, /chunked-cut/), fail before any answer
(/reset/) or never end (/hold/, until the server stops), and a frame that asks for a password; records the page's
reports (POST /report) and every request line."""

import gzip
import json
import pathlib
import socket
import struct
import threading
import urllib.parse

from page_server import PAGE_DIR, LoopbackServer, ReportingHandler, Reports

# A download whose server promises this many bytes and sends only a few.
BROKEN_LENGTH = 1_000_000
# What a download that breaks off sends before it does.
SENT_BYTES = b"x" * 1000
# How long a download that never ends holds its connection at most.
HOLD_S = 120


class Attachment:
    """broken: False, "http11" (an HTTP/1.1 response whose connection closes
    before its announced length) or "http10" (the same over HTTP/1.0)."""

    def __init__(self, filename, body, broken=False, gzipped=False):
        self.filename = filename
        self.body = body
        self.broken = broken
        # Sent gzip-encoded (Content-Encoding: gzip), its Content-Length that
        # of the encoded bytes.
        self.gzipped = gzipped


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
                self.send_page_file("common.js")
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
            elif path.startswith(("/cut/", "/chunked-cut/", "/hold/", "/reset/")):
                server.download_headers.append(dict(self.headers))
                self._download(path)
            else:
                self.send_error(404)

        def _download(self, path):
            if path.startswith("/cut/"):
                self._cut_http10(path[len("/cut/"):], SENT_BYTES)
            elif path.startswith("/chunked-cut/"):
                self._chunked_cut(path[len("/chunked-cut/"):])
            elif path.startswith("/hold/"):
                self._hold(path[len("/hold/"):])
            else:
                self._reset()

        def _attachment(self, index):
            try:
                attachment = server.attachments[int(index)]
            except (ValueError, IndexError):
                self.send_error(404)
                return
            if attachment.broken == "http10":
                self._cut_http10(attachment.filename, attachment.body)
                return
            self._download_headers(attachment.filename)
            if attachment.broken:
                self.send_header("Content-Length", str(BROKEN_LENGTH))
                self.end_headers()
                self.wfile.write(attachment.body)
                self._close_cleanly()
                return
            body = gzip.compress(attachment.body) if attachment.gzipped else attachment.body
            if attachment.gzipped:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def _download_headers(self, filename):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Disposition", _disposition(filename))
            self.send_header("Cache-Control", "no-store")

        def _close_cleanly(self):
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)

        def _cut_http10(self, filename, body):
            """An HTTP/1.0 answer that announces BROKEN_LENGTH bytes, sends
            `body` and closes: nothing in its framing shows the cut."""
            head = ("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n"
                    f"Content-Disposition: {_disposition(filename)}\r\nCache-Control: no-store\r\n"
                    f"Content-Length: {BROKEN_LENGTH}\r\n\r\n")
            self.wfile.write(head.encode("latin-1") + body)
            self._close_cleanly()

        def _chunked_cut(self, filename):
            """A chunked body that closes inside its second chunk."""
            self._download_headers(filename)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            self.wfile.write(b"%x\r\n%s\r\n" % (len(SENT_BYTES), SENT_BYTES))
            self.wfile.write(b"%x\r\n%s" % (2 * len(SENT_BYTES), SENT_BYTES))
            self._close_cleanly()

        def _reset(self):
            """Resets the connection before any answer."""
            self.close_connection = True
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()

        def _hold(self, filename):
            """Announces BROKEN_LENGTH bytes, sends a few and holds the
            connection open until the server stops."""
            self._download_headers(filename)
            self.send_header("Content-Length", str(BROKEN_LENGTH))
            self.end_headers()
            self.wfile.write(SENT_BYTES)
            self.wfile.flush()
            server.holding.set()
            server.stopping.wait(HOLD_S)
            self._close_cleanly()

    return Handler


class SafetyServer(LoopbackServer):
    """Serves `page` (a file of page/) at /app/."""

    def __init__(self, port, page, kind="", attachments=()):
        self.page = page
        self.kind = kind
        self.attachments = list(attachments)
        self.reports = Reports()
        self.requests = []
        # The request headers of each download of the paths above.
        self.download_headers = []
        # Set while a /hold/ download holds its connection; `stopping` ends it.
        self.holding = threading.Event()
        self.stopping = threading.Event()
        super().__init__(port, _make_handler(self))

    def __exit__(self, *exc):
        self.stopping.set()
        super().__exit__(*exc)
