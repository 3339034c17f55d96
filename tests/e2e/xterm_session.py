"""A program run in a real xterm on its own Xvfb server, typed with xdotool through the X
keyboard (XTEST), and read back with xterm's print-immediate, which writes the screen to
a file. The server and the xterm are stopped at the end, also when the test fails."""
import glob
import os
import shlex

from run_record import RunRecord, rows_of, wait_until
from x_session import XSession, shared_server

PRINT_KEY = "ctrl+shift+F12"


class XtermSession(XSession):
    NAME = "xterm"
    TIMEOUT = 15.0
    CAN = {"resize", "luit"}
    CANNOT = {
        "cursor": "the print of the screen holds the rows, not the cursor",
        "paste": "xterm pastes a selection as typed text, which the typing rows cover",
        "raw": "keys reach xterm through the X keyboard only",
        "key-ups": "xterm passes on no key-up and does not answer the keyboard protocol's query",
        "answers": "xterm's modes after the program are the terminal's modes, compared by every row",
    }

    def __init__(self, command, width=80, height=24, env=None):
        self.record = RunRecord(command, "xterm-e2e-")
        self.prints = self.record.path("print")
        self.server = shared_server()
        try:
            # xterm and xdotool in UTF-8; the program's own locale (LOCPATH with it) only
            # inside, where it would otherwise hide the C.UTF-8 locale from xterm.
            self.env = dict(os.environ, DISPLAY=self.server.display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
            inner = ["sh", self.record.wrapper]
            # A locale of another character set runs through luit, which turns it into
            # the terminal's UTF-8.
            encoding = (env or {}).get("LC_ALL", "C.UTF-8").partition(".")[2]
            if encoding != "UTF-8":
                inner = ["luit", "-encoding", encoding, "--"] + inner
            resources = [
                "*printFileImmediate: " + self.prints,
                "*printOptsImmediate: 1",
                "*vt100.translations: #override Ctrl Shift <Key>F12: print-immediate()",
            ]
            args = ["xterm", "-u8", "-geometry", "%dx%d" % (width, height)]
            for r in resources:
                args += ["-xrm", r]
            inner_env = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in (env or {}).items())
            shell = ("env %s " % inner_env if inner_env else "") + " ".join(shlex.quote(a) for a in inner)
            self.xterm, self.window = self._started(args + ["-e", "sh", "-c", shell],
                                                    lambda xterm: ["--pid", str(xterm.pid)], 60, "the xterm window")
        except BaseException:
            self.close()
            raise

    def keys(self, *names):
        self._xdotool("key", "--delay", "15", *self._x_keys(names))

    def screen(self):
        """The rows xterm shows, trailing blanks removed."""
        for old in glob.glob(self.prints + "*"):
            os.unlink(old)
        self._xdotool("key", PRINT_KEY)
        printed = wait_until(lambda: glob.glob(self.prints + "*"), bool, 10, "xterm's print of its screen",
                             lambda: "(none)")
        with open(printed[0], "rb") as f:
            text = f.read().decode("utf-8", "replace")
        return rows_of(text)

    def resize(self, width, height):
        """Asks for a size in characters, as a window manager would."""
        self._xdotool("windowsize", "--usehints", self.window, str(width), str(height))

    def close(self):
        xterm = getattr(self, "xterm", None)
        if xterm:
            xterm.terminate()
            xterm.wait(timeout=30)
        self.record.cleanup()
