"""A print server that does not answer: a loopback socket that accepts every
connection and then neither reads nor writes, for as long as it runs."""

import socket
import threading


class SilentServer:
    def __init__(self):
        self._socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._socket.bind(("127.0.0.1", 0))
        self._socket.listen(64)
        self._held = []
        self._stopping = threading.Event()
        self._thread = threading.Thread(target=self._accept, daemon=True)

    def address(self):
        host, port = self._socket.getsockname()
        return f"{host}:{port}"

    def accepted(self):
        return len(self._held)

    def _accept(self):
        while not self._stopping.is_set():
            try:
                connection, _ = self._socket.accept()
            except OSError:
                return
            self._held.append(connection)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stopping.set()
        try:
            self._socket.shutdown(socket.SHUT_RDWR)  # wakes the accepting thread
        except OSError:
            pass
        self._socket.close()
        self._thread.join(timeout=5)
        for connection in self._held:
            connection.close()
