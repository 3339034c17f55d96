"""A program run in a real xterm on its own Xvfb server, typed with xdotool through the X
keyboard (XTEST), and read back with xterm's print-immediate, which writes the screen to
a file. The server and the xterm are stopped at the end, also when the test fails."""
import glob
import os

from run_record import RunRecord, rows_of, stop, wait_until
from x_session import XSession, shared_server
from x_terminal import inner_shell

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
            resources = [
                "*printFileImmediate: " + self.prints,
                "*printOptsImmediate: 1",
                "*vt100.translations: #override Ctrl Shift <Key>F12: print-immediate()",
            ]
            args = ["xterm", "-u8", "-geometry", "%dx%d" % (width, height)]
            for r in resources:
                args += ["-xrm", r]
            shell = inner_shell(self.record.wrapper, env)
            self.xterm, self.window = self._started(args + ["-e", "sh", "-c", shell],
                                                    lambda xterm: ["--pid", str(xterm.pid)], 60, "the xterm window")
        except BaseException:
            self.close()
            raise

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
        stop(getattr(self, "xterm", None))
        self.record.cleanup()
