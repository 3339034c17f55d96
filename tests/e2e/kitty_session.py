"""A program run in a real kitty on its own Xvfb server, typed with xdotool through the X
keyboard, and read back with kitty's remote control (get-text). kitty answers the query
of its keyboard protocol, so the program runs with whole key events. After the program,
the wrapper asks kitty for its protocol flags, its cursor key mode and its device
attributes (terminal_answers.py). The server and kitty are stopped at the end, also when
the test fails."""
import os
import shlex
import subprocess
import sys

from run_record import RunRecord, wait_until
from x_session import XServer, XSession

ANSWERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "terminal_answers.py")
# X keycodes of the keypad (xdotool's key names toggle Num Lock around keypad keys).
KEYPAD = {"0": "90", "1": "87", "2": "88", "3": "89", "4": "83", "5": "84", "6": "85", "7": "79", "8": "80",
          "9": "81", "Enter": "104"}


class KittySession(XSession):
    TIMEOUT = 20.0

    def __init__(self, command, width=80, height=24):
        answers = "%s %s \"$KITTY_E2E_ANSWERS\"" % (shlex.quote(sys.executable), shlex.quote(ANSWERS))
        self.record = RunRecord("%s; code=$?; %s; (exit $code)" % (command, answers), "kitty-e2e-")
        self.socket = "unix:" + self.record.path("kitty.socket")
        self.server = XServer()
        try:
            self.env = dict(os.environ, DISPLAY=self.server.display, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                            KITTY_E2E_ANSWERS=self.record.path("answers"))
            args = ["kitty", "--config", "NONE", "-o", "linux_display_server=x11", "-o", "allow_remote_control=yes",
                    "-o", "remember_window_size=no", "-o", "initial_window_width=%dc" % width,
                    "-o", "initial_window_height=%dc" % height, "--listen-on", self.socket, "sh", self.record.wrapper]
            self.kitty = self._start_terminal(args)
            self.window = self._focus_window(self.kitty, ["--class", "kitty"], 60, "the kitty window")
        except BaseException:
            self.close()
            raise

    def type(self, text):
        self._xdotool("type", "--delay", "15", "--", text)

    def paste(self, text):
        """Text sent to the program as kitty sends pasted text."""
        subprocess.run(["kitty", "@", "--to", self.socket, "send-text", "--", text], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)

    def keys(self, *names, delay=15):
        """X key names or keycodes: Return, Home, End, Left, Escape, ctrl+c."""
        self._xdotool("key", "--delay", str(delay), *names)

    def num_lock(self, on):
        if self._num_lock_on() != on:
            self.keys("Num_Lock")
        wait_until(self._num_lock_on, lambda state: state == on, 10, "Num Lock " + ("on" if on else "off"),
                   lambda: "(the LED mask)")

    def _num_lock_on(self):
        out = subprocess.run(["xset", "q"], env=self.env, check=True, stdout=subprocess.PIPE, timeout=30).stdout
        mask = out.decode().split("LED mask:")[1].split()[0]
        return int(mask, 16) & 2 != 0

    def alt_keypad(self, digits, alt="Alt_L"):
        """Alt held while keypad digits are typed, then released."""
        args = ["keydown", alt]
        for d in digits:
            args += ["key", KEYPAD[d]]
        self._xdotool(*args, "keyup", alt)

    def screen(self):
        """The rows kitty shows, trailing blanks removed."""
        out = subprocess.run(["kitty", "@", "--to", self.socket, "get-text"], env=self.env, check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30).stdout
        return [r.rstrip() for r in out.decode("utf-8", "replace").split("\n")]

    def answers(self):
        """What kitty answered the wrapper after the program."""
        with open(self.record.path("answers"), "rb") as f:
            return f.read()

    def close(self):
        kitty = getattr(self, "kitty", None)
        if kitty:
            kitty.terminate()
            try:
                kitty.wait(timeout=30)
            except subprocess.TimeoutExpired:
                kitty.kill()
                kitty.wait()
        self.server.close()
        self.record.cleanup()
