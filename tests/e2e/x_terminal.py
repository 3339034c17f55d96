"""What the terminals started on the shared X server have in common: the program run with
its own environment inside a terminal that itself runs in UTF-8 (so that the program's
locale does not hide the C.UTF-8 locale from the terminal), through luit for a locale of
another character set; and the terminal stopped at the end, also after a failure."""
import os
import shlex

from run_record import RunRecord, stop
from x_session import XSession, shared_server


def inner_shell(wrapper, env):
    """The shell line that runs the wrapper with the program's environment env; through
    luit, which turns the locale's character set into the terminal's UTF-8, for a locale
    of another set."""
    inner = ["sh", wrapper]
    encoding = (env or {}).get("LC_ALL", "C.UTF-8").partition(".")[2]
    if encoding != "UTF-8":
        inner = ["luit", "-encoding", encoding, "--"] + inner
    inner_env = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in (env or {}).items())
    return ("env %s " % inner_env if inner_env else "") + " ".join(shlex.quote(a) for a in inner)


class XTerminalSession(XSession):
    TIMEOUT = 15.0

    def _begin(self, command, env):
        """The record of the run and the environment of the terminal; the shell line that
        runs the wrapper."""
        self.record = RunRecord(command, self.NAME + "-e2e-")
        self.server = shared_server()
        self.env = dict(os.environ, DISPLAY=self.server.display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        return inner_shell(self.record.wrapper, env)

    def _open(self, args):
        """The terminal started with args and its window given the keyboard focus; on a
        failure, everything stopped and the failure raised with what the terminal wrote."""
        try:
            self.terminal, self.window = self._started(args, lambda terminal: ["--pid", str(terminal.pid)], 60,
                                                       "the %s window" % self.NAME)
            self._opened()
        except BaseException:
            self.close()
            raise

    def _opened(self):
        """What a driver does once the window is there."""

    def close(self):
        stop(getattr(self, "terminal", None))
        self.record.cleanup()
