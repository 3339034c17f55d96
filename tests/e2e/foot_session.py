"""A program run in a real foot on a headless sway (Wayland, software rendering), typed with
wtype through a virtual keyboard, and read back with foot's pipe-visible, bound to a key
that the program never sees. foot answers the query of the kitty keyboard protocol, so the
program runs with whole key events. One sway serves every session of a test process,
stopped at its exit; sway refuses to run as root, so a root test runs it as nobody, in a
runtime folder that nobody owns, and connects to it as root."""
import atexit
import fcntl
import glob
import json
import os
import pwd
import struct
import subprocess
import tempfile
import termios
import uuid

from run_record import RecordedSession, RunRecord, rows_of, stop, wait_until
from terminal_answers import ASKING

# Keys bound to foot's own actions: keys that foot sends no sequence for, pressed with no
# modifier, so that the program sees nothing of a screen read or a paste, not even the
# key's release.
PRINT_KEY = "XF86Launch8"
PASTE_KEY = "XF86Launch9"
# How long wtype waits with its new virtual keyboard before the first key.
KEYBOARD_PAUSE_MS = 50
# The table's key names as wtype's arguments; any other name is a character.
KEYS = {"Enter": ["-k", "Return"], "Escape": ["-k", "Escape"], "BSpace": ["-k", "BackSpace"],
        "Left": ["-k", "Left"], "Right": ["-k", "Right"], "Home": ["-k", "Home"], "End": ["-k", "End"],
        "C-c": ["-M", "ctrl", "-k", "c", "-m", "ctrl"], "C-y": ["-M", "ctrl", "-k", "y", "-m", "ctrl"],
        "KPEnter": ["-k", "KP_Enter"]}
# The keys of the keypad's digits with Num Lock on and with it off.
KEYPAD = {True: {d: "KP_" + d for d in "0123456789"},
          False: dict(zip("0123456789", ["KP_Insert", "KP_End", "KP_Down", "KP_Next", "KP_Left", "KP_Begin",
                                         "KP_Right", "KP_Home", "KP_Up", "KP_Prior"]))}


class Sway:
    """sway on the headless backend with a runtime folder of its own; ready once it
    answers on its IPC socket. self.env reaches it."""

    def __init__(self):
        self.dir = tempfile.TemporaryDirectory(prefix="sway-e2e-")
        as_user = []
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.dir.name, nobody.pw_uid, nobody.pw_gid)
            as_user = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups", "--"]
        config = os.path.join(self.dir.name, "config")
        with open(config, "w") as f:
            # Each terminal floats at the size it asks for, with no border.
            f.write("output HEADLESS-1 resolution 3840x2160\n"
                    "default_border none\ndefault_floating_border none\n"
                    "floating_maximum_size -1 x -1\n"
                    "for_window [app_id=\"^e2e-\"] floating enable\n")
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK")}
        self.env.update(XDG_RUNTIME_DIR=self.dir.name, HOME=self.dir.name, XDG_CONFIG_HOME=self.dir.name,
                        XDG_CACHE_HOME=os.path.join(self.dir.name, "cache"), WLR_BACKENDS="headless",
                        WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.log = os.path.join(self.dir.name, "sway.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(as_user + ["sway", "-c", config], env=self.env, stdout=log,
                                            stderr=subprocess.STDOUT)
        try:
            self.env["WAYLAND_DISPLAY"], self.env["SWAYSOCK"] = wait_until(self._sockets, bool, 30, "sway's sockets",
                                                                           self.said)
            wait_until(lambda: self.swaymsg("-t", "get_outputs", check=False), bool, 30, "sway's IPC", self.said)
        except BaseException:
            self.close()
            raise

    def _sockets(self):
        if self.process.poll() is not None:
            raise AssertionError("sway ended with status %s:\n%s" % (self.process.returncode, self.said()))
        wayland = [p for p in glob.glob(os.path.join(self.dir.name, "wayland-*")) if not p.endswith(".lock")]
        ipc = glob.glob(os.path.join(self.dir.name, "sway-ipc.*.sock"))
        return (os.path.basename(wayland[0]), ipc[0]) if wayland and ipc else None

    def said(self):
        with open(self.log, "rb") as log:
            return log.read().decode("utf-8", "replace")[-2000:] or "(nothing)"

    def swaymsg(self, *args, check=True):
        """swaymsg's answer, parsed; None when it fails and check is off."""
        done = subprocess.run(["swaymsg", "-r", *args], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30)
        if done.returncode != 0:
            if check:
                raise AssertionError("swaymsg %s: %s" % (" ".join(args), done.stderr.decode()))
            return None
        return json.loads(done.stdout)

    def close(self):
        stop(self.process)
        self.dir.cleanup()


_shared = None


def shared_compositor():
    """One sway for every session of this process, stopped when the process ends."""
    global _shared
    if _shared is None or _shared.process.poll() is not None:
        _shared = Sway()
        atexit.register(_shared.close)
    return _shared


def _nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from _nodes(child)


class FootSession(RecordedSession):
    NAME = "foot"
    TIMEOUT = 20.0
    # Raw bytes go into the program's terminal with TIOCSTI, which only root may aim at a
    # terminal that is not its own.
    ROOT = os.geteuid() == 0
    CAN = {"resize", "paste", "key-ups", "answers"} | ({"raw"} if ROOT else set())
    CANNOT = dict({"cursor": "foot tells no other program where its cursor stands",
                   "luit": "luit runs in xterm; the locales' character sets are tested on a pseudo-terminal"},
                  **({} if ROOT else {"raw": "foot takes no bytes from outside, and TIOCSTI needs root"}))
    # Protocol flags 0, cursor key mode reset, then the device attributes, and nothing else.
    ANSWERS_AFTER = b"\x1b[?0u\x1b[?1;2$y\x1b[?62;4;22c"

    def __init__(self, command, width=80, height=24, env=None):
        self.record = RunRecord("%s; code=$?; %s \"$FOOT_E2E_ANSWERS\"; (exit $code)" % (command, ASKING),
                                "foot-e2e-")
        self.app_id = "e2e-" + uuid.uuid4().hex[:12]
        self.prints = self.record.path("screen")
        self.size = (width, height)
        self.keypad = KEYPAD[True]
        self.terminal_log = self.record.path("terminal.log")
        config = self.record.path("foot.ini")
        with open(config, "w") as f:
            f.write("[main]\nfont=DejaVu Sans Mono:size=8\npad=0x0\n"
                    "[key-bindings]\nclipboard-paste=%s\nprimary-paste=none\n"
                    "pipe-visible=[sh -c \"cat > %s.tmp && mv %s.tmp %s\"] %s\n"
                    % (PASTE_KEY, self.prints, self.prints, self.prints, PRINT_KEY))
        try:
            self.sway = shared_compositor()
            self.env = dict(self.sway.env, FOOT_E2E_ANSWERS=self.record.path("answers"))
            self.env.update(env or {})
            with open(self.terminal_log, "wb") as log:
                self.foot = subprocess.Popen(["foot", "-c", config, "--app-id", self.app_id,
                                              "--window-size-chars", "%dx%d" % self.size, "sh", self.record.wrapper],
                                             env=self.env, stdout=log, stderr=subprocess.STDOUT)
            wait_until(self._ready, bool, 60, "the foot window, focused, at %dx%d" % self.size,
                       lambda: "(none yet); foot wrote:\n" + self._terminal_said())
        except BaseException:
            self.close()
            raise

    def _terminal_said(self):
        with open(self.terminal_log, "rb") as log:
            return log.read().decode("utf-8", "replace")[-2000:] or "(nothing)"

    def _ready(self):
        """Whether foot's window has the focus and the program's terminal its size; the
        size of a cell in pixels, for resize(), taken from the window."""
        if self.foot.poll() is not None:
            raise AssertionError("foot ended with status %s; it wrote:\n%s\nsway %s; it wrote:\n%s"
                                 % (self.foot.returncode, self._terminal_said(),
                                    "runs" if self.sway.process.poll() is None else "has ended", self.sway.said()))
        found = [n for n in _nodes(self.sway.swaymsg("-t", "get_tree")) if n.get("app_id") == self.app_id]
        if not found or not found[0]["focused"] or self._terminal_size() != self.size:
            return False
        rect = found[0]["rect"]
        self.cell = (rect["width"] // self.size[0], rect["height"] // self.size[1])
        return True

    def _program_terminal(self):
        """The program's terminal, opened through the wrapper's standard input; None before
        the wrapper runs."""
        try:
            with open(self.record.path("wrapper-pid")) as f:
                return os.open("/proc/%d/fd/0" % int(f.read()), os.O_RDWR | os.O_NOCTTY)
        except (OSError, ValueError):
            return None

    def _terminal_size(self):
        """The size foot has given the program's terminal, (columns, rows)."""
        fd = self._program_terminal()
        if fd is None:
            return None
        try:
            rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, bytes(8)))
        finally:
            os.close(fd)
        return columns, rows

    def _wtype(self, *args):
        """wtype's keys, after a pause for sway to take up its new virtual keyboard: sent at
        once, foot lost a key's press in half the calls (after 30 ms none in 160), and
        nothing that sway shows tells when the keyboard is ready."""
        subprocess.run(["wtype", "-s", str(KEYBOARD_PAUSE_MS), *args], env=self.env, check=True,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)

    def _resent(self, key, arrived, what):
        """Sends the key until arrived(seconds) tells, waiting that long, that it did."""
        def sent():
            self._wtype("-k", key)
            return arrived(5)
        wait_until(sent, bool, self.TIMEOUT, what, lambda: "(not shown)")

    def type(self, text):
        self._wtype("--", text)

    def keys(self, *names, delay=None):
        """The keys one after the other, as fast as wtype sends them (delay is xdotool's)."""
        args = []
        for name in names:
            args += KEYS.get(name, [name])
        self._wtype(*args)

    def num_lock(self, on):
        """The keypad's digits from now on as with Num Lock on or off. wtype's keyboard has
        no Num Lock to lock: its keypad keys send what the keys do in that state."""
        self.keypad = KEYPAD[on]

    def alt_keypad(self, digits):
        """Alt held while keypad digits are typed, then released."""
        args = ["-M", "alt", "-P", "Alt_L"]
        for d in digits:
            args += ["-k", self.keypad[d]]
        self._wtype(*args, "-p", "Alt_L", "-m", "alt")

    def paste(self, text):
        """Text on the clipboard, pasted with foot's binding; its key is sent again until
        the clipboard has served its one paste."""
        clipboard = subprocess.Popen(["wl-copy", "--foreground", "--paste-once", "--", text], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def served(seconds):
            try:
                clipboard.wait(timeout=seconds)
                return True
            except subprocess.TimeoutExpired:
                return False
        try:
            self._resent(PASTE_KEY, served, "foot's paste")
        finally:
            if clipboard.poll() is None:
                clipboard.kill()
                clipboard.wait()

    def raw(self, data):
        """Bytes put into the program's input as they stand."""
        fd = self._program_terminal()
        try:
            for byte in data:
                fcntl.ioctl(fd, termios.TIOCSTI, bytes([byte]))
        finally:
            os.close(fd)

    def resize(self, width, height):
        """Asks sway for the window's size in foot's cells; done once foot has given the
        program's terminal that size."""
        self.sway.swaymsg("[app_id=%s]" % self.app_id, "resize", "set", "width", "%dpx" % (width * self.cell[0]),
                          "height", "%dpx" % (height * self.cell[1]))
        self.size = (width, height)
        wait_until(self._terminal_size, lambda size: size == self.size, self.TIMEOUT,
                   lambda size: "the terminal at %dx%d, not %r" % (width, height, size),
                   lambda: "\n".join(self.screen()))

    def screen(self):
        """The rows foot shows, trailing blanks removed; foot leaves out the empty rows at
        the end, which are put back."""
        height = self._terminal_size()[1]
        if os.path.exists(self.prints):
            os.unlink(self.prints)

        def printed(seconds):
            try:
                return wait_until(lambda: os.path.exists(self.prints), bool, seconds, "", lambda: "")
            except AssertionError:
                return False
        self._resent(PRINT_KEY, printed, "foot's print of its screen")
        with open(self.prints, "rb") as f:
            rows = rows_of(f.read().decode("utf-8", "replace"))
        return rows + [""] * (height - len(rows))

    def answers(self):
        """What foot answered the wrapper after the program."""
        with open(self.record.path("answers"), "rb") as f:
            return f.read()

    def close(self):
        stop(getattr(self, "foot", None))
        self.record.cleanup()
