"""A program run in a real mlterm on the shared Xvfb server, typed with xdotool through the X
keyboard, and read back with mlterm's snapshot: a key bound to it in a private ~/.mlterm
makes mlterm write its lines to a file there, which mlterm itself consumes (the program
sees nothing). The size of the screen is the one mlterm gave its pty, read on the pty."""
import ctypes
import fcntl
import os
import shlex
import struct
import subprocess
import termios
import unicodedata

from run_record import RunRecord, wait_until
from x_session import XSession, shared_server

SNAPSHOT_KEY = "ctrl+shift+F12"
# tmux's key names as X key names.
KEYS = {"Enter": "Return", "Escape": "Escape", "BSpace": "BackSpace", "Left": "Left", "Right": "Right",
        "Home": "Home", "End": "End", "C-c": "ctrl+c", "C-y": "ctrl+y", "KPEnter": "KP_Enter"}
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


class MltermSession(XSession):
    NAME = "mlterm"
    CAN = {"resize", "paste"}
    CANNOT = {
        "cursor": "mlterm tells where its cursor is only in answers written to the program's input.",
        "raw": "mlterm types only keys and pasted text, converted to its encoding.",
        "key-ups": "mlterm has no keyboard protocol with key releases.",
        "answers": "the driver reads no answers of mlterm after the program.",
        "luit": "the driver runs no luit.",
    }
    TIMEOUT = 15.0

    def __init__(self, command, width=80, height=24, env=None):
        self.record = RunRecord(command, "mlterm-e2e-")
        self.server = shared_server()
        self.closings = self.selection = self.mlterm = None
        try:
            home = self.record.path("home")
            self.snapshots = os.path.join(home, ".mlterm")
            os.makedirs(self.snapshots)
            with open(os.path.join(self.snapshots, "key"), "w") as f:
                f.write('Control+Shift+F12="proto:snapshot screen"\n')
            self.closings = Closings(self.snapshots)
            self.env = dict(os.environ, DISPLAY=self.server.display, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=home)
            self.tty_file = self.record.path("tty")
            inner_env = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in (env or {}).items())
            shell = "tty > {f}.tmp && mv {f}.tmp {f} && exec {env}sh {w}".format(
                f=shlex.quote(self.tty_file), env="env %s " % inner_env if inner_env else "",
                w=shlex.quote(self.record.wrapper))
            # No backlog: the snapshot then holds the screen's lines only.
            self.mlterm = self._start_terminal(["mlterm", "--km=utf8", "--sl=0", "-g", "%dx%d" % (width, height),
                                                "-e", "sh", "-c", shell])
            self.window = self._focus_window(self.mlterm, ["--pid", str(self.mlterm.pid)], 60, "the mlterm window")
            self.tty = wait_until(self._tty, bool, 30, "the shell's terminal", self._terminal_said)
        except BaseException:
            self.close()
            raise

    def _tty(self):
        if not os.path.exists(self.tty_file):
            return None
        with open(self.tty_file) as f:
            return f.read().strip()

    def size(self):
        """The width and height that mlterm gave the pty."""
        fd = os.open(self.tty, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            height, width = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, bytes(8)))[:2]
        finally:
            os.close(fd)
        return width, height

    def type(self, text):
        self._xdotool("type", "--delay", "15", "--", text)

    def keys(self, *names):
        self._xdotool("key", "--delay", "15", *(KEYS[n] for n in names))

    def screen(self):
        """The rows mlterm shows, trailing blanks removed."""
        width, height = self.size()
        self.closings.names()
        self._xdotool("key", SNAPSHOT_KEY)
        name = wait_until(lambda: [n for n in self.closings.names() if n.endswith(".snp")], bool, 10,
                          "mlterm's snapshot", lambda: "(none)")[-1]
        path = os.path.join(self.snapshots, name)
        with open(path, "rb") as f:
            lines = f.read().decode("utf-8", "replace").split("\n")
        os.unlink(path)
        rows = [r for line in lines for r in wrapped(line, width)][-height:]
        return [r.rstrip() for r in rows] + [""] * (height - len(rows))

    def resize(self, width, height):
        """Asks for a size in characters, as a window manager would; returns once mlterm has
        given it to the pty."""
        self._xdotool("windowsize", "--usehints", self.window, str(width), str(height))
        wait_until(self.size, lambda size: size == (width, height), 10, "the pty at %dx%d" % (width, height),
                   lambda: "\n".join(self.screen()))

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
        if self.selection:
            self.selection.terminate()
            self.selection.wait(timeout=30)
            self.selection = None

    def close(self):
        self._drop_selection()
        if self.mlterm:
            self.mlterm.terminate()
            try:
                self.mlterm.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.mlterm.kill()
                self.mlterm.wait()
        if self.closings:
            self.closings.close()
        self.record.cleanup()
