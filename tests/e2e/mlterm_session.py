"""A program run in a real mlterm on the shared Xvfb server, typed with xdotool through the X
keyboard, and read back with mlterm's snapshot: a key bound to it in a private ~/.mlterm
makes mlterm write its lines to a file there, and mlterm keeps the key (the program sees
nothing). The size of the screen is the one mlterm gave its pty, read on the pty; the
snapshot joins a row that wrapped to the next, so its lines are cut again at that width.
PtyXSession holds what the drivers of mlterm and sakura share."""
import ctypes
import fcntl
import os
import shlex
import struct
import subprocess
import termios
import unicodedata

from run_record import RunRecord, stop, wait_until
from x_session import XSession, shared_server
from x_terminal import inner_shell

SNAPSHOT_KEY = "ctrl+shift+F12"
IN_CLOSE_WRITE = 0x8


class Closings:
    """The names of the files closed after writing in a folder, from inotify."""

    def __init__(self, folder):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_CLOEXEC | os.O_NONBLOCK)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, folder.encode(), IN_CLOSE_WRITE) < 0:
            raise OSError(ctypes.get_errno(), "inotify on " + folder)

    def names(self):
        """The files closed since the last call."""
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            return []
        found = []
        while data:
            _, _, _, length = struct.unpack_from("iIII", data)
            found.append(data[16:16 + length].rstrip(b"\0").decode())
            data = data[16 + length:]
        return found

    def close(self):
        os.close(self.fd)


def cells(c):
    return 2 if unicodedata.east_asian_width(c) in "WF" else 1


def wrapped(line, width):
    """A line of the snapshot, where mlterm joins a row that wrapped to the next one, as
    the rows of that width that show it."""
    rows, row, used = [], "", 0
    for c in line:
        if used + cells(c) > width:
            rows.append(row)
            row, used = "", 0
        row += c
        used += cells(c)
    return rows + [row]


def screen_rows(text, width, height):
    """The rows of a screen of that size whose lines, a line feed between each, are text:
    the last `height` of them, trailing blanks removed, with empty rows below."""
    rows = [r.rstrip() for line in text.split("\n") for r in wrapped(line, width)][-height:]
    return rows + [""] * (height - len(rows))


class PtyXSession(XSession):
    """An X session whose terminal runs the wrapper through a shell that first writes the
    name of its terminal to a file, so that the pty's size can be read from outside; text
    pasted from the primary selection, which xclip holds."""
    selection = None

    def _start_script(self, env, first=""):
        """The script that the terminal runs with sh, with env for the program, after the
        shell's words `first`."""
        self.tty_file = self.record.path("tty")
        script = self.record.path("start.sh")
        with open(script, "w") as f:
            f.write("{first}tty > {f}.tmp && mv {f}.tmp {f} && exec {inner}\n".format(
                first=first, f=shlex.quote(self.tty_file), inner=inner_shell(self.record.wrapper, env)))
        return script

    def _wait_for_tty(self):
        self.tty = wait_until(self._tty, bool, 30, "the shell's terminal", self._terminal_said)

    def _tty(self):
        if not os.path.exists(self.tty_file):
            return None
        with open(self.tty_file) as f:
            return f.read().strip()

    def size(self):
        """The width and height that the terminal gave the pty."""
        fd = os.open(self.tty, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            height, width = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, bytes(8)))[:2]
        finally:
            os.close(fd)
        return width, height

    def resize(self, width, height):
        """Asks for a size in characters, as a window manager would; returns once the
        terminal has given it to the pty."""
        self._ask_size(width, height)
        wait_until(self.size, lambda size: size == (width, height), 10, "the pty at %dx%d" % (width, height),
                   lambda: "\n".join(self.screen()))

    def _ask_size(self, width, height):
        self._xdotool("windowsize", "--usehints", self.window, str(width), str(height))

    def paste(self, text):
        """Text made the primary selection, then pasted with Shift+Insert."""
        self._drop_selection()
        self.selection = subprocess.Popen(["xclip", "-quiet", "-selection", "primary", "-i"], env=self.env,
                                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.selection.stdin.write(text.encode())
        self.selection.stdin.close()
        wait_until(self._selected, lambda found: found == text, 10, "the selection %r" % text, lambda: "(none)")
        self._xdotool("key", "shift+Insert")

    def _selected(self):
        return subprocess.run(["xclip", "-o", "-selection", "primary"], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=30).stdout.decode("utf-8", "replace")

    def _drop_selection(self):
        stop(self.selection)
        self.selection = None


class MltermSession(PtyXSession):
    NAME = "mlterm"
    CAN = {"resize", "paste", "luit"}
    CANNOT = {
        "cursor": "mlterm's snapshot holds the lines, not the cursor, told only in answers to the program",
        "raw": "keys reach mlterm through the X keyboard only",
        "key-ups": "mlterm passes on no key-up and does not answer the keyboard protocol's query",
        "answers": "mlterm has no keyboard protocol to put back; the driver asks it nothing after the program",
    }
    TIMEOUT = 15.0

    def __init__(self, command, width=80, height=24, env=None):
        self.record = RunRecord(command, "mlterm-e2e-")
        self.server = shared_server()
        self.closings = self.mlterm = None
        try:
            home = self.record.path("home")
            self.snapshots = os.path.join(home, ".mlterm")
            os.makedirs(self.snapshots)
            with open(os.path.join(self.snapshots, "key"), "w") as f:
                f.write('Control+Shift+F12="proto:snapshot screen"\n')
            self.closings = Closings(self.snapshots)
            self.env = dict(os.environ, DISPLAY=self.server.display, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=home)
            # No backlog: the snapshot then holds the screen's lines only.
            # mlterm writes its messages to ~/.mlterm/msg.log: to the terminal's log here.
            os.symlink(self.record.path("terminal.log"), os.path.join(self.snapshots, "msg.log"))
            self.mlterm, self.window = self._started(
                ["mlterm", "--km=utf8", "--sl=0", "-g", "%dx%d" % (width, height), "-e", "sh", self._start_script(env)],
                lambda mlterm: ["--pid", str(mlterm.pid)], 60, "the mlterm window")
            self._wait_for_tty()
        except BaseException:
            self.close()
            raise

    def screen(self):
        """The rows mlterm shows, trailing blanks removed."""
        width, height = self.size()
        self.closings.names()
        self._xdotool("key", SNAPSHOT_KEY)
        name = wait_until(lambda: [n for n in self.closings.names() if n.endswith(".snp")], bool, 10,
                          "mlterm's snapshot", lambda: "(none)")[-1]
        path = os.path.join(self.snapshots, name)
        with open(path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        os.unlink(path)
        return screen_rows(text, width, height)

    def close(self):
        self._drop_selection()
        stop(self.mlterm)
        if self.closings:
            self.closings.close()
        self.record.cleanup()
