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

    def _focus_window(self, search, timeout, what):
        """Waits for the first visible window that `xdotool search` finds by the search
        words, and gives it the keyboard focus; the window."""
        def find():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", *search], env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
            windows = found.stdout.decode().split()
            return windows[0] if windows else None
        window = wait_until(find, bool, timeout, what, lambda: "(none yet)")
        self._xdotool("windowfocus", "--sync", window)
        return window
