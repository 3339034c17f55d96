"""A program run in a detached GNU screen session (80x24) with its own -S name and its own
socket folder: keys typed with -X stuff, the screen read with -X hardcopy, and the exit
code and the terminal's modes before and after the run read from files.

screen's hardcopy keeps only the low byte of each character; rows() gives them as such,
and seen() turns an expected text into the same form."""
import os
import subprocess
import tempfile
import uuid

from run_record import RecordedSession, RunRecord, rows_of, wait_until

# Key names as the bytes an xterm-compatible terminal sends for them.
KEYS = {"Enter": "\r", "Escape": "\x1b", "BSpace": "\x7f", "Left": "\x1b[D", "Right": "\x1b[C",
        "Home": "\x1b[1~", "End": "\x1b[4~", "C-c": "\x03", "C-y": "\x19", "KPEnter": "\x1bOM"}


def seen(text):
    """text as hardcopy writes it."""
    return "".join(chr(ord(c) & 0xFF) for c in text)


class ScreenSession(RecordedSession):
    NAME = "screen"
    CAN = {"raw"}
    CANNOT = {
        "cursor": "hardcopy writes the rows, not the cursor",
        "resize": "a detached session has no window of its own to resize",
        "paste": "screen pastes its registers as it stuffs typed text",
        "key-ups": "screen passes on no key-up and does not answer the keyboard protocol's query",
        "answers": "screen's modes after the program are the terminal's modes, compared by every row",
        "luit": "luit runs in xterm; the locales' character sets are tested on a pseudo-terminal",
    }

    def __init__(self, command, width=80, height=24, env=None):
        self.record = RunRecord(command, "screen-e2e-")
        self.sockets = tempfile.TemporaryDirectory(prefix="screen-sockets-")
        os.chmod(self.sockets.name, 0o700)
        self.name = "e2e-" + uuid.uuid4().hex[:12]
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color",
                        SCREENDIR=self.sockets.name)
        self.env.update(env or {})
        self.copies = 0
        if (width, height) != (80, 24):
            raise ValueError("a detached screen session is 80x24")
        self._screen("-c", "/dev/null", "-U", "-d", "-m", "sh", self.record.wrapper)
        wait_until(lambda: os.listdir(self.sockets.name), bool, 10, "the screen session", lambda: "(none yet)")

    def _screen(self, *args):
        subprocess.run(["screen", "-S", self.name, *args], check=True, env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)

    def type(self, text):
        # stuff reads backslash escapes and ^X itself.
        self._screen("-X", "stuff", text.replace("\\", "\\\\").replace("^", "\\^"))

    def keys(self, *names):
        for name in names:
            self.type(KEYS[name])

    def raw(self, data):
        self.type(data.decode("latin-1"))

    def shown(self, text):
        return seen(text)

    def screen(self):
        """The screen's rows as hardcopy writes them, trailing blanks removed."""
        self.copies += 1
        path = self.record.path("hardcopy%d" % self.copies)
        self._screen("-X", "hardcopy", path)
        try:
            with open(path, "rb") as f:
                text = f.read().decode("latin-1")
        except FileNotFoundError:
            return []  # not written yet: the next read asks again
        return rows_of(text)

    def close(self):
        subprocess.run(["screen", "-S", self.name, "-X", "quit"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        self.sockets.cleanup()
        self.record.cleanup()
