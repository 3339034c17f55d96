"""What the sessions on an X server share: Xvfb on a free display of its own (-displayfd),
stopped at the end; xdotool on that display; and the terminal's window, found by an
xdotool search and given the keyboard focus."""
import os
import subprocess
import tempfile

from run_record import RecordedSession, wait_until


class XServer:
    """Xvfb on a free display; ready once a client has connected to it."""

    def __init__(self):
        self.log = tempfile.NamedTemporaryFile(prefix="xvfb-e2e-", suffix=".log")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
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


class XSession(RecordedSession):
    """A session whose terminal runs on self.server with self.env."""

    def _xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30).stdout.decode()

    def _start_terminal(self, args):
        """The terminal started on the server, what it writes kept in the record."""
        self.terminal_log = self.record.path("terminal.log")
        with open(self.terminal_log, "wb") as log:
            return subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT)

    def _terminal_said(self):
        with open(self.terminal_log, "rb") as log:
            return log.read().decode("utf-8", "replace")[-2000:] or "(nothing)"

    def _focus_window(self, terminal, search, timeout, what):
        """Waits for the first visible window that `xdotool search` finds by the search
        words, and gives it the keyboard focus; the window. A terminal that ends first is
        reported at once, with what it wrote."""
        def find():
            if terminal.poll() is not None:
                raise AssertionError("the terminal ended with status %s before %s showed; it wrote:\n%s\n"
                                     "Xvfb %s; it wrote:\n%s"
                                     % (terminal.returncode, what, self._terminal_said(),
                                        "runs" if self.server.process.poll() is None else "has ended",
                                        self.server.said()))
            found = subprocess.run(["xdotool", "search", "--onlyvisible", *search], env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
            windows = found.stdout.decode().split()
            return windows[0] if windows else None
        window = wait_until(find, bool, timeout, what, lambda: "(none yet); the terminal wrote:\n" + self._terminal_said())
        self._xdotool("windowfocus", "--sync", window)
        return window
