"""A program run in sakura, a terminal of the VTE library, on the shared Xvfb server, typed
with xdotool through the X keyboard, and read back through the accessibility bus (AT-SPI):
the terminal's text and its caret. The session has a D-Bus session bus of its own, on which
the accessibility bus starts; a reader, this file run by the system's Python (which has
pyatspi), answers each request on its standard input with the text, the caret offset and
the size of a cell.

VTE's text ends each row with a line feed, but for a row that wrapped to the next one; the
rows are cut again at the width of the pty."""
import json
import os
import subprocess
import sys

from mlterm_session import PtyXSession, cells, screen_rows, wrapped
from run_record import RunRecord, stop, wait_until
from x_session import shared_server

READER = os.path.abspath(__file__)
# VTE marks its pty as UTF-8 (IUTF8) at times only after the shell has started: the run
# begins once it has, so that the modes before it are the terminal's own.
UTF8_SET = "until stty -a | grep -q ' iutf8'; do sleep 0.05; done; "


class VteSession(PtyXSession):
    NAME = "vte"
    CAN = {"cursor", "resize", "paste", "luit"}
    CANNOT = {
        "raw": "keys reach sakura through the X keyboard only",
        "key-ups": "VTE passes on no key-up and does not answer the keyboard protocol's query",
        "answers": "VTE has no keyboard protocol to put back; the driver asks it nothing after the program",
    }
    TIMEOUT = 15.0

    def __init__(self, command, width=80, height=24, env=None):
        self.record = RunRecord(command, "vte-e2e-")
        self.server = shared_server()
        self.bus = self.reader = self.sakura = None
        try:
            home = self.record.path("home")
            runtime = self.record.path("runtime")
            os.makedirs(home)
            os.makedirs(runtime, mode=0o700)
            private = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_CACHE_HOME=os.path.join(home, "cache"), DISPLAY=self.server.display,
                           LANG="C.UTF-8", LC_ALL="C.UTF-8")
            private.pop("NO_AT_BRIDGE", None)
            self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                                        env=private, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            address = self.bus.stdout.readline().decode().strip()
            if not address:
                raise AssertionError("dbus-daemon gave no address (status %s)" % self.bus.wait(timeout=30))
            self.env = dict(private, DBUS_SESSION_BUS_ADDRESS=address)
            self.sakura, self.window = self._started(
                ["sakura", "--config-file", os.path.join(home, "sakura.conf"), "-c", str(width), "-r", str(height),
                 "-e", "sh", self._start_script(env, UTF8_SET)],
                lambda sakura: ["--pid", str(sakura.pid)], 60, "the sakura window")
            self._wait_for_tty()
            with open(self.record.path("reader.log"), "wb") as log:
                self.reader = subprocess.Popen(["/usr/bin/python3", READER], env=self.env, stdin=subprocess.PIPE,
                                               stdout=subprocess.PIPE, stderr=log)
            wait_until(self._read, lambda found: found is not None, 30, "sakura on the accessibility bus",
                       self._terminal_said)
        except BaseException:
            self.close()
            raise

    def _read(self):
        """VTE's text and caret offset, or None while the terminal is not on the bus yet."""
        self.reader.stdin.write(b"\n")
        self.reader.stdin.flush()
        answer = self.reader.stdout.readline()
        if not answer:
            with open(self.record.path("reader.log"), "rb") as log:
                raise AssertionError("the AT-SPI reader ended with status %s; it wrote:\n%s"
                                     % (self.reader.wait(timeout=30), log.read().decode("utf-8", "replace")[-2000:]))
        return json.loads(answer)

    def _text(self):
        """The text, each row with its line feed, the caret offset and the screen's size."""
        width, height = self.size()
        found = self._read()
        return found["text"], found["caret"], width, height

    def screen(self):
        text, _, width, height = self._text()
        return screen_rows(text[:-1] if text.endswith("\n") else text, width, height)

    def cursor(self):
        text, caret, width, height = self._text()
        lines = text[:caret].split("\n")
        rows = [r for line in lines for r in wrapped(line, width)]
        return min(sum(map(cells, rows[-1])), width - 1), len(rows) - 1

    def _ask_size(self, width, height):
        """The window's size in pixels for that size in characters, from the size of a cell:
        sakura gives the window manager no size hints."""
        cell_width, cell_height = self._read()["cell"]
        now_width, now_height = self.size()
        pixels = dict(line.split("=") for line in self._xdotool("getwindowgeometry", "--shell", self.window).split())
        self._xdotool("windowsize", self.window, str(int(pixels["WIDTH"]) + (width - now_width) * cell_width),
                      str(int(pixels["HEIGHT"]) + (height - now_height) * cell_height))

    def close(self):
        self._drop_selection()
        for process in (self.reader, self.sakura, self.bus):
            stop(process)
            for pipe in (process and process.stdin, process and process.stdout):
                if pipe:
                    pipe.close()
        self.record.cleanup()


def find_terminal(accessible):
    """The first terminal in the tree of accessible objects below accessible, or None."""
    if accessible is None:
        return None
    if accessible.getRoleName() == "terminal":
        return accessible
    for i in range(accessible.childCount):
        found = find_terminal(accessible.getChildAtIndex(i))
        if found:
            return found
    return None


def serve():
    """For each line on standard input, one line of JSON on standard output: the text,
    caret offset and size of a cell in pixels of the first terminal on the accessibility
    bus, or null."""
    import pyatspi
    terminal = None
    for _ in sys.stdin:
        terminal = terminal or find_terminal(pyatspi.Registry.getDesktop(0))
        answer = None
        if terminal:
            text = terminal.queryText()
            _, _, width, height = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
            answer = {"text": text.getText(0, -1), "caret": text.caretOffset, "cell": [width, height]}
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    serve()
