"""A program run in rxvt-unicode on the shared X server, typed with xdotool through the X
keyboard. An extension of its own (urxvt_extension/e2e) takes requests through a FIFO
between the terminal's events: it writes the rows shown and the cursor to a file, and puts
bytes into the terminal's input as they stand or as a paste; nothing of this reaches the
program as a key."""
import os

from run_record import wait_until
from x_terminal import XTerminalSession

EXTENSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "urxvt_extension")


class UrxvtSession(XTerminalSession):
    NAME = "urxvt"
    CAN = {"cursor", "resize", "paste", "raw", "luit"}
    CANNOT = {
        "key-ups": "urxvt passes on no key-up and does not answer the keyboard protocol's query",
        "answers": "the driver asks urxvt nothing after the program; the terminal's modes are compared by every row",
    }

    def __init__(self, command, width=80, height=24, env=None):
        shell = self._begin(command, env)
        self.requests = self.record.path("requests")
        os.mkfifo(self.requests)
        self.reads = 0
        self.env["URXVT_E2E_REQUESTS"] = self.requests
        self._open(["urxvt", "-geometry", "%dx%d" % (width, height), "-perl-lib", EXTENSIONS, "-pe", "e2e",
                    "-e", "sh", "-c", shell])

    def _request(self, line):
        try:
            fd = os.open(self.requests, os.O_WRONLY | os.O_NONBLOCK)
        except OSError as e:
            raise AssertionError("urxvt does not read its requests (%s); it wrote:\n%s" % (e, self._terminal_said()))
        try:
            os.write(fd, (line + "\n").encode())
        finally:
            os.close(fd)

    def _read(self):
        """The rows, the cursor and the size, as the extension wrote them."""
        self.reads += 1
        path = self.record.path("screen%d" % self.reads)
        self._request("screen " + path)
        wait_until(lambda: os.path.exists(path), bool, self.TIMEOUT, "urxvt's copy of its screen",
                   self._terminal_said)
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        os.unlink(path)
        column, row, width, height = (int(n) for n in lines[-2].split())
        return lines[:-2], (column, row), (width, height)

    def screen(self):
        """The rows urxvt shows, trailing blanks removed."""
        return [r.rstrip() for r in self._read()[0]]

    def cursor(self):
        return self._read()[1]

    def resize(self, width, height):
        """Asks for a size in characters, as a window manager would; returns once urxvt has
        taken it up, since the requests reach it apart from the window's events."""
        self._xdotool("windowsize", "--usehints", self.window, str(width), str(height))
        wait_until(lambda: self._read()[2], lambda size: size == (width, height), self.TIMEOUT,
                   lambda size: "urxvt at %dx%d, not %dx%d" % ((width, height) + size), self._terminal_said)

    def paste(self, text):
        """Text put into the input as urxvt puts a paste: line ends as CR, bracketed when
        the program asked for it."""
        self._request("paste " + text.encode().hex())

    def raw(self, data):
        self._request("raw " + data.hex())
