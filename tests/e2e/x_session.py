"""What the sessions on an X server share: Xvfb on a free display of its own (-displayfd),
stopped at the end, one for all the sessions of a test process; xdotool on that display; and the terminal's window, found by an
xdotool search and given the keyboard focus."""
import atexit
import os
import re
import subprocess
import tempfile

from run_record import RecordedSession, wait_until


class XServer:
    """Xvfb on a free display; ready once a client has connected to it."""

    def __init__(self):
        self.log = tempfile.NamedTemporaryFile(prefix="xvfb-e2e-", suffix=".log")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            # No reset when the last client leaves, between two sessions: a terminal that
            # connects while the server resets is refused.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            self.close()
            raise AssertionError("Xvfb did not start:\n" + self.said())
        self.display = ":" + number
        try:
            wait_until(self._answers, bool, 30, "Xvfb on " + self.display, self.said)
        except BaseException:
            self.close()
            raise

    def _answers(self):
        if self.process.poll() is not None:
            raise AssertionError("Xvfb on %s ended with status %s:\n%s"
                                 % (self.display, self.process.returncode, self.said()))
        return subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=self.display),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30).returncode == 0

    def said(self):
        with open(self.log.name, "rb") as log:
            return log.read().decode("utf-8", "replace")[-2000:] or "(nothing)"

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)
        self.log.close()


_shared = None


def shared_server():
    """One Xvfb for every session of this process, stopped when the process ends."""
    global _shared
    if _shared is None or _shared.process.poll() is not None:
        _shared = XServer()
        atexit.register(_shared.close)
    return _shared


# Keycodes of the X server's extra keys (XF86 display and radio keys), which no test presses.
SPARE_KEYCODES = range(247, 256)
# The table's key names as X names them.
X_KEYS = {"Enter": "Return", "BSpace": "BackSpace", "C-c": "ctrl+c", "C-y": "ctrl+y", "KPEnter": "KP_Enter"}


class XSession(RecordedSession):
    """A session whose terminal runs on self.server with self.env."""

    def type(self, text):
        """ASCII as xdotool types it; any other character on a spare keycode of its own,
        mapped for the rest of the session: xdotool's own mapping of such a character is
        undone right after the key, sometimes before the terminal has looked the key up, and the
        character is then lost."""
        spare = self.__dict__.setdefault("spare_keycodes", {})
        for run in re.findall(r"[\x00-\x7f]+|[^\x00-\x7f]", text):
            if run.isascii():
                self._xdotool("type", "--delay", "15", "--", run)
                continue
            if run not in spare:
                keycode = SPARE_KEYCODES[len(spare)]
                subprocess.run(["xmodmap", "-e", "keycode %d = U%04X" % (keycode, ord(run))], env=self.env,
                               check=True, timeout=30)
                spare[run] = keycode
            self._xdotool("key", str(spare[run]))

    def keys(self, *names, delay=15):
        """The keys by the table's names, or by X's own, typed on the X keyboard `delay`
        milliseconds apart."""
        self._xdotool("key", "--delay", str(delay), *[X_KEYS.get(name, name) for name in names])

    def _xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30).stdout.decode()

    def _start_terminal(self, args):
        """The terminal started on the server, what it writes kept in the record."""
        self.terminal_log = self.record.path("terminal.log")
        with open(self.terminal_log, "wb") as log:
            return subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT)

    def _started(self, args, search, timeout, what):
        """The terminal started and its window focused, as _focus_window finds it with the
        search words that search(process) gives; the process and the window."""
        terminal = self._start_terminal(args)
        return terminal, self._focus_window(terminal, search(terminal), timeout, what)

    def _terminal_said(self):
        with open(self.terminal_log, "rb") as log:
            return log.read().decode("utf-8", "replace")[-2000:] or "(nothing)"

    def _focus_window(self, terminal, search, timeout, what):
        """Waits for the first visible window that `xdotool search` finds by the search
        words, and gives it the keyboard focus; the window. A terminal that ends first is
        reported at once, with what it wrote."""
        def find():
            if terminal.poll() is not None:
                raise AssertionError(
                    "the terminal ended with status %s before %s showed; it wrote:\n%s\nXvfb %s; it wrote:\n%s"
                    % (terminal.returncode, what, self._terminal_said(),
                       "runs" if self.server.process.poll() is None else "has ended", self.server.said()))
            found = subprocess.run(["xdotool", "search", "--onlyvisible", *search], env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
            windows = found.stdout.decode().split()
            return windows[0] if windows else None
        window = wait_until(find, bool, timeout, what, lambda: "(none yet); the terminal wrote:\n" + self._terminal_said())
        self._xdotool("windowfocus", "--sync", window)
        return window
