"""What the terminals started on the shared X server have in common: the program run with
its own environment inside a terminal that itself runs in UTF-8 (so that the program's
locale does not hide the C.UTF-8 locale from the terminal), tmux's key names typed as the X
keys they stand for, any character typed on the keyboard, and the terminal stopped at the
end, also after a failure."""
import os
import shlex
import subprocess

from run_record import RunRecord
from x_session import XSession, shared_server
from xterm_session import XtermSession

# tmux's key names as X keys; the keypad's Enter as its keycode, since xdotool would switch
# Num Lock around the key name KP_Enter.
KEYS = {"Enter": "Return", "Escape": "Escape", "BSpace": "BackSpace", "Left": "Left", "Right": "Right",
        "Home": "Home", "End": "End", "C-c": "ctrl+c", "C-y": "ctrl+y", "KPEnter": "104"}


class XTerminalSession(XSession):
    TIMEOUT = 15.0

    def _begin(self, command, env):
        """The record of the run and the environment of the terminal; the shell line that
        runs the wrapper with the program's own environment."""
        self.record = RunRecord(command, self.NAME + "-e2e-")
        self.spare_keycodes = {}
        self.server = shared_server()
        self.env = dict(os.environ, DISPLAY=self.server.display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        inner_env = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in (env or {}).items())
        return ("env %s " % inner_env if inner_env else "") + "sh " + shlex.quote(self.record.wrapper)

    def _open(self, args):
        """The terminal started with args and its window given the keyboard focus; on a
        failure, everything stopped and the failure raised with what the terminal wrote."""
        try:
            self.terminal = self._start_terminal(args)
            self.window = self._focus_window(self.terminal, ["--pid", str(self.terminal.pid)], 60,
                                             "the %s window" % self.NAME)
        except BaseException:
            self.close()
            raise

    type = XtermSession.type

    def keys(self, *names):
        self._xdotool("key", "--delay", "15", *(KEYS[n] for n in names))

    def close(self):
        terminal = getattr(self, "terminal", None)
        if terminal:
            terminal.terminate()
            try:
                terminal.wait(timeout=30)
            except subprocess.TimeoutExpired:
                terminal.kill()
                terminal.wait()
        self.record.cleanup()
