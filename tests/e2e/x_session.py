"""What the sessions on an X server share: Xvfb on a free display of its own (-displayfd),
stopped at the end; xdotool on that display; and the terminal's window, found by an
xdotool search and given the keyboard focus."""
import os
import subprocess

from run_record import RecordedSession, wait_until


class XServer:
    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            self.process.kill()
            self.process.wait()
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=30)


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
                raise AssertionError("the terminal ended with status %s before %s showed; it wrote:\n%s"
                                     % (terminal.returncode, what, self._terminal_said()))
            found = subprocess.run(["xdotool", "search", "--onlyvisible", *search], env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
            windows = found.stdout.decode().split()
            return windows[0] if windows else None
        window = wait_until(find, bool, timeout, what, lambda: "(none yet); the terminal wrote:\n" + self._terminal_said())
        self._xdotool("windowfocus", "--sync", window)
        return window
