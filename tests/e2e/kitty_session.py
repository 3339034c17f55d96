"""A program run in a real kitty on its own Xvfb server, typed with xdotool through the X
keyboard, and read back with kitty's remote control (get-text). kitty answers the query
of its keyboard protocol, so the program runs with whole key events. After the program,
the wrapper asks kitty for its protocol flags, its cursor key mode and its device
attributes (terminal_answers.py). The server and kitty are stopped at the end, also when
the test fails."""
import os
import re
import subprocess

from run_record import RunRecord, rows_of, stop, wait_until
from terminal_answers import ASKING
from x_session import XSession, shared_server

# X keycodes of the keypad (xdotool's key names toggle Num Lock around keypad keys).
KEYPAD = {"0": "90", "1": "87", "2": "88", "3": "89", "4": "83", "5": "84", "6": "85", "7": "79", "8": "80",
          "9": "81", "Enter": "104"}


class KittySession(XSession):
    NAME = "kitty"
    TIMEOUT = 20.0
    CAN = {"cursor", "resize", "paste", "key-ups", "answers"}
    CANNOT = {
        "raw": "keys reach kitty through the X keyboard only",
        "luit": "luit runs in xterm; the locales' character sets are tested on a pseudo-terminal",
    }
    # Protocol flags 0, cursor key mode reset, then the device attributes, and nothing else.
    ANSWERS_AFTER = b"\x1b[?0u\x1b[?1;2$y\x1b[?62;c"

    def __init__(self, command, width=80, height=24, env=None):
        self.record = RunRecord("%s; code=$?; %s \"$KITTY_E2E_ANSWERS\"; (exit $code)" % (command, ASKING),
                                "kitty-e2e-")
        self.socket = "unix:" + self.record.path("kitty.socket")
        self.server = shared_server()
        try:
            self.env = dict(os.environ, DISPLAY=self.server.display, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                            KITTY_E2E_ANSWERS=self.record.path("answers"))
            self.env.update(env or {})
            args = ["kitty", "--config", "NONE", "-o", "linux_display_server=x11", "-o", "allow_remote_control=yes",
                    "-o", "remember_window_size=no", "-o", "initial_window_width=%dc" % width,
                    "-o", "initial_window_height=%dc" % height, "--listen-on", self.socket, "sh", self.record.wrapper]
            self.kitty, self.window = self._started(args, lambda kitty: ["--class", "kitty"], 60, "the kitty window")
        except BaseException:
            self.close()
            raise

    def paste(self, text):
        """Text sent to the program as kitty sends pasted text."""
        self._remote("send-text", "--", text)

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

    def _remote(self, *args):
        return subprocess.run(["kitty", "@", "--to", self.socket, *args], env=self.env, check=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30).stdout

    def screen(self):
        """The rows kitty shows, trailing blanks removed."""
        return rows_of(self._remote("get-text").decode("utf-8", "replace"))

    def cursor(self):
        """Where kitty's cursor stands, from the position that get-text adds after the rows."""
        row, column = re.search(rb"\x1b\[(\d+);(\d+)H", self._remote("get-text", "--add-cursor")).groups()
        return int(column) - 1, int(row) - 1

    def resize(self, width, height):
        self._remote("resize-os-window", "--unit", "cells", "--width", str(width), "--height", str(height))

    def answers(self):
        """What kitty answered the wrapper after the program."""
        with open(self.record.path("answers"), "rb") as f:
            return f.read()

    def close(self):
        stop(getattr(self, "kitty", None))
        self.record.cleanup()
