"""A program run in a real xterm on its own Xvfb server, typed with xdotool through the X
keyboard (XTEST), and read back with xterm's print-immediate, which writes the screen to
a file. The server and the xterm are stopped at the end, also when the test fails."""
import glob
import os
import re
import shlex
import subprocess

from run_record import RunRecord, wait_until
from x_session import XServer, XSession

PRINT_KEY = "ctrl+shift+F12"
# Keycodes of the X server's extra keys (XF86 display and radio keys), which no test presses.
SPARE_KEYCODES = range(247, 256)


class XtermSession(XSession):
    TIMEOUT = 15.0

    def __init__(self, command, width=80, height=24, env=None, luit_encoding=None):
        self.record = RunRecord(command, "xterm-e2e-")
        self.spare_keycodes = {}
        self.prints = self.record.path("print")
        self.server = XServer()
        try:
            # xterm and xdotool in UTF-8; the program's own locale (LOCPATH with it) only
            # inside, where it would otherwise hide the C.UTF-8 locale from xterm.
            self.env = dict(os.environ, DISPLAY=self.server.display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
            inner = ["sh", self.record.wrapper]
            if luit_encoding:
                inner = ["luit", "-encoding", luit_encoding, "--"] + inner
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
            self.xterm = self._start_terminal(args + ["-e", "sh", "-c", shell])
            self.window = self._focus_window(self.xterm, ["--pid", str(self.xterm.pid)], 60, "the xterm window")
        except BaseException:
            self.close()
            raise

    def type(self, text):
        """ASCII as xdotool types it; any other character on a spare keycode of its own,
        mapped for the rest of the session: xdotool's own mapping of such a character is
        undone right after the key, sometimes before xterm has looked the key up, and the
        character is then lost."""
        for run in re.findall(r"[\x00-\x7f]+|[^\x00-\x7f]", text):
            if run.isascii():
                self._xdotool("type", "--delay", "15", "--", run)
                continue
            if run not in self.spare_keycodes:
                keycode = SPARE_KEYCODES[len(self.spare_keycodes)]
                subprocess.run(["xmodmap", "-e", "keycode %d = U%04X" % (keycode, ord(run))], env=self.env,
                               check=True, timeout=30)
                self.spare_keycodes[run] = keycode
            self._xdotool("key", str(self.spare_keycodes[run]))

    def keys(self, *names):
        """X key names: Return, Home, End, Left, Escape, BackSpace."""
        self._xdotool("key", "--delay", "15", *names)

    def screen(self):
        """The rows xterm shows, trailing blanks removed."""
        for old in glob.glob(self.prints + "*"):
            os.unlink(old)
        self._xdotool("key", PRINT_KEY)
        printed = wait_until(lambda: glob.glob(self.prints + "*"), bool, 10, "xterm's print of its screen",
                             lambda: "(none)")
        with open(printed[0], "rb") as f:
            text = f.read().decode("utf-8", "replace")
        return [r.rstrip() for r in text.split("\n")]

    def resize(self, width, height):
        """Asks for a size in characters, as a window manager would."""
        self._xdotool("windowsize", "--usehints", self.window, str(width), str(height))

    def close(self):
        xterm = getattr(self, "xterm", None)
        if xterm:
            xterm.terminate()
            xterm.wait(timeout=30)
        self.server.close()
        self.record.cleanup()
