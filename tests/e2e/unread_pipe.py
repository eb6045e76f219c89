"""A pipe for a program's standard error that nobody reads."""

import os


def full_pipe():
    """A pipe whose reading end stays open but is never read, filled up."""
    read_end, write_end = os.pipe()
    filler = os.open(f"/proc/self/fd/{write_end}", os.O_WRONLY | os.O_NONBLOCK)
    try:
        while True:
            os.write(filler, b"#" * 4096)
    except BlockingIOError:
        pass
    try:
        while True:
            os.write(filler, b"#")
    except BlockingIOError:
        pass
    os.close(filler)
    return read_end, write_end
