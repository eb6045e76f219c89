"""A loopback HTTP server for run_slow_answers.py whose answers take longer
than the program's answer limit: a frontend address that asks for a
sign-in (Basic authentication) at once, an upload it reads slowly, and a page
and an attachment it answers only after a while. Records the page's reports
(POST /report), every request line and what each upload brought."""

import base64
import time
import urllib.parse

from page_server import PAGE_DIR, LoopbackServer, ReportingHandler, Reports

USER = "velmo-user"
PASSWORD = "s3cret pass"
REALM = "Velmo test"
# Longer than the program's answer limit (30 s) by a clear margin.
SLOW_ANSWER_S = 40
UPLOAD_BYTES = 48 * 1024 * 1024
EXPORT_NAME = "export.csv"
EXPORT_BODY = b"day,amount\n" + b"".join(b"%d,%d\n" % (day, day * 7) for day in range(1, 2000))
READ_CHUNK = 64 * 1024


def _credentials():
    return "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()


def _make_handler(server):
    class Handler(ReportingHandler):
        protocol_version = "HTTP/1.1"
        reports = server.reports
        requests = server.requests

        def do_GET(self):
            path = urllib.parse.urlsplit(self.path).path
            if path == "/app/":
                self._frontend()
            elif path == "/app/common.js":
                self.send_page_file("common.js")
            elif path == "/slow/page/":
                time.sleep(SLOW_ANSWER_S)
                self.send_page_file("slow_answer.html")
            elif path == f"/slow/{EXPORT_NAME}":
                time.sleep(SLOW_ANSWER_S)
                self.send_response(200)
                self.send_header("Content-Type", "text/csv")
                self.send_header("Content-Disposition", f"attachment; filename=\"{EXPORT_NAME}\"")
                self.send_header("Content-Length", str(len(EXPORT_BODY)))
                self.end_headers()
                self.wfile.write(EXPORT_BODY)
            else:
                self.send_error(404)

        def do_POST(self):
            if self.path != "/upload/":
                super().do_POST()
                return
            self._slow_upload()

        def _frontend(self):
            if server.kind == "sign_in" and self.headers.get("Authorization") != _credentials():
                server.sign_in_requests.append(time.monotonic())
                body = b"<!doctype html><title>Sign-in refused</title><p>Sign in to go on."
                self.send_response(401)
                self.send_header("WWW-Authenticate", f"Basic realm=\"{REALM}\"")
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            page = (PAGE_DIR / "slow_answers.html").read_text()
            page = page.replace("<html>", f"<html data-kind=\"{server.kind}\" "
                                          f"data-upload-bytes=\"{UPLOAD_BYTES}\">", 1)
            self.send_body(page.encode(), "text/html; charset=utf-8")

        def _slow_upload(self):
            """Reads the body at a pace that takes SLOW_ANSWER_S in all,
            then answers with a page."""
            announced = int(self.headers.get("Content-Length", "0"))
            started = time.monotonic()
            received = 0
            while received < announced:
                chunk = self.rfile.read(min(READ_CHUNK, announced - received))
                if not chunk:
                    break
                received += len(chunk)
                # On schedule for the whole body to take SLOW_ANSWER_S.
                due = started + SLOW_ANSWER_S * received / announced
                time.sleep(max(0.0, due - time.monotonic()))
            server.uploads.append({"announced": announced, "received": received,
                                   "seconds": round(time.monotonic() - started, 1)})
            if received == announced:
                self.send_page_file("slow_answer.html")

    return Handler


class SlowAnswerServer(LoopbackServer):
    """kind: "sign_in" (the frontend address asks for Basic authentication
    as USER until it gets it), "form", "page" or "attachment" (the frontend
    page's link leads there, slowly)."""

    def __init__(self, port, kind):
        self.kind = kind
        self.reports = Reports()
        self.requests = []
        self.sign_in_requests = []
        self.uploads = []
        super().__init__(port, _make_handler(self))
