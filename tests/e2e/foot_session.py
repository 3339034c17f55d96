"""A program run in a real foot on a headless sway (Wayland, software rendering), typed with
wtype through a virtual keyboard, and read back with foot's pipe-visible, bound to a key
that the program never sees. sway refuses to run as root: as root, the compositor, foot and
the program run as nobody, in folders that user owns. foot answers the query of the kitty
keyboard protocol, so the program runs with whole key events. One sway serves every session
of a test process; it is stopped at the exit."""
import atexit
import fcntl
import glob
import json
import os
import pwd
import shlex
import struct
import subprocess
import sys
import tempfile
import termios
import uuid

from run_record import RecordedSession, RunRecord, wait_until

ANSWERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "terminal_answers.py")
# Keys bound to foot's own actions, with no modifiers: a binding takes the key, so the
# program sees nothing of a screen read or a paste.
PRINT_KEY = "XF86Launch8"
PASTE_KEY = "XF86Launch9"
# How long wtype waits with a new virtual keyboard before its first key.
KEYBOARD_PAUSE_MS = 50
# tmux's key names as wtype's arguments.
KEYS = {"Enter": ["-k", "Return"], "Escape": ["-k", "Escape"], "BSpace": ["-k", "BackSpace"],
        "Left": ["-k", "Left"], "Right": ["-k", "Right"], "Home": ["-k", "Home"], "End": ["-k", "End"],
        "C-c": ["-M", "ctrl", "-k", "c", "-m", "ctrl"], "C-y": ["-M", "ctrl", "-k", "y", "-m", "ctrl"],
        "KPEnter": ["-k", "KP_Enter"]}
# The keysyms of the keypad digits with Num Lock on and with it off.
KEYPAD = {True: {d: "KP_" + d for d in "0123456789"},
          False: dict(zip("0123456789", ["KP_Insert", "KP_End", "KP_Down", "KP_Next", "KP_Left", "KP_Begin",
                                         "KP_Right", "KP_Home", "KP_Up", "KP_Prior"]))}


def _as_user():
    """The command prefix that runs a program as nobody when this process is root."""
    if os.geteuid() != 0:
        return [], None
    user = pwd.getpwnam("nobody")
    return ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid, "--clear-groups", "--"], user


class Sway:
    """sway on the headless backend, with a runtime folder of its own; ready once it
    answers on its IPC socket."""

    def __init__(self):
        self.prefix, user = _as_user()
        self.dir = tempfile.TemporaryDirectory(prefix="sway-e2e-")
        self.user = user
        self.own(self.dir.name)
        os.chmod(self.dir.name, 0o700)
        config = os.path.join(self.dir.name, "config")
        with open(config, "w") as f:
            # Each terminal floats at the size it asks for; no bar, no borders.
            f.write("output HEADLESS-1 resolution 3840x2160\n"
                    "default_border none\ndefault_floating_border none\n"
                    "floating_maximum_size -1 x -1\n"
                    "for_window [app_id=\"^e2e-\"] floating enable\n")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.dir.name, HOME=self.dir.name,
                        XDG_CONFIG_HOME=self.dir.name, XDG_CACHE_HOME=os.path.join(self.dir.name, "cache"),
                        WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                        LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK"):
            self.env.pop(name, None)
        self.log = os.path.join(self.dir.name, "sway.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(self.prefix + ["sway", "-c", config], env=self.env, stdout=log,
                                            stderr=subprocess.STDOUT)
        try:
            wait_until(self._sockets, bool, 30, "sway's sockets", self.said)
            self.env["WAYLAND_DISPLAY"], self.env["SWAYSOCK"] = self._sockets()
            wait_until(lambda: self.swaymsg("-t", "get_outputs", check=False) is not None, bool, 30,
                       "sway's IPC", self.said)
        except BaseException:
            self.close()
            raise

    def own(self, path):
        """Gives path to the user that the compositor and its clients run as."""
        if self.user:
            os.chown(path, self.user.pw_uid, self.user.pw_gid)

    def _sockets(self):
        if self.process.poll() is not None:
            raise AssertionError("sway ended with status %s:\n%s" % (self.process.returncode, self.said()))
        wayland = [p for p in glob.glob(os.path.join(self.dir.name, "wayland-*")) if not p.endswith(".lock")]
        ipc = glob.glob(os.path.join(self.dir.name, "sway-ipc.*.sock"))
        return (os.path.basename(wayland[0]), ipc[0]) if wayland and ipc else None

    def said(self):
        with open(self.log, "rb") as log:
            return log.read().decode("utf-8", "replace")[-2000:] or "(nothing)"

    def run(self, *args, input=None):
        """A client of the compositor, run to its end as the compositor's user."""
        return subprocess.run(self.prefix + list(args), env=self.env, input=input, check=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30).stdout

    def swaymsg(self, *args, check=True):
        """swaymsg's answer as JSON; None when it fails and check is off."""
        done = subprocess.run(["swaymsg", "-r", *args], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30)
        if done.returncode != 0:
            if check:
                raise AssertionError("swaymsg %s: %s" % (" ".join(args), done.stderr.decode()))
            return None
        return json.loads(done.stdout or b"null")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.dir.cleanup()


_shared = None


def shared_compositor():
    """One sway for every session of this process, stopped at its exit."""
    global _shared
    if _shared is None or _shared.process.poll() is not None:
        _shared = Sway()
        atexit.register(_shared.close)
    return _shared


def _windows(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from _windows(child)


class FootSession(RecordedSession):
    NAME = "foot"
    # Raw bytes go into the program's terminal with TIOCSTI, which only root may aim at a
    # terminal that is not its own.
    CAN = {"resize", "paste", "key-ups", "answers"} | ({"raw"} if os.geteuid() == 0 else set())
    CANNOT = dict({"cursor": "foot shows no one outside where its cursor stands.",
                   "luit": "foot speaks UTF-8 only and luit is an X terminal's filter."},
                  **({} if os.geteuid() == 0 else {"raw": "TIOCSTI into another's terminal needs root."}))
    TIMEOUT = 20.0

    def __init__(self, command, width=80, height=24, env=None):
        # The system's python when the program runs as nobody, who cannot read this one's.
        python = "/usr/bin/python3" if _as_user()[1] else sys.executable
        answers = "%s %s \"$FOOT_E2E_ANSWERS\"" % (shlex.quote(python), shlex.quote(ANSWERS))
        self.record = RunRecord("%s; code=$?; %s; (exit $code)" % (command, answers), "foot-e2e-")
        self.sway = shared_compositor()
        self.sway.own(self.record.dir.name)
        self.app_id = "e2e-" + uuid.uuid4().hex[:12]
        self.prints = self.record.path("screen")
        self.size = (width, height)
        self.keypad = KEYPAD[True]
        config = self.record.path("foot.ini")
        with open(config, "w") as f:
            f.write("[main]\nfont=DejaVu Sans Mono:size=8\npad=0x0\n"
                    "[key-bindings]\nclipboard-paste=%s\nprimary-paste=none\n"
                    "pipe-visible=[sh -c \"cat > %s.tmp && mv %s.tmp %s\"] %s\n"
                    % (PASTE_KEY, self.prints, self.prints, self.prints, PRINT_KEY))
        inner = dict(LANG="C.UTF-8", LC_ALL="C.UTF-8", FOOT_E2E_ANSWERS=self.record.path("answers"))
        inner.update(env or {})
        self.terminal_log = self.record.path("terminal.log")
        try:
            with open(self.terminal_log, "wb") as log:
                self.foot = subprocess.Popen(
                    self.sway.prefix + ["foot", "-c", config, "--app-id", self.app_id,
                                        "--window-size-chars", "%dx%d" % (width, height),
                                        "env", *("%s=%s" % kv for kv in inner.items()),
                                        "sh", self.record.wrapper],
                    env=self.sway.env, stdout=log, stderr=subprocess.STDOUT)
            wait_until(self._ready, bool, 60, "the foot window, focused, at %dx%d" % self.size,
                       lambda: "(none yet); foot wrote:\n" + self._terminal_said())
        except BaseException:
            self.close()
            raise

    def _terminal_said(self):
        with open(self.terminal_log, "rb") as log:
            return log.read().decode("utf-8", "replace")[-2000:] or "(nothing)"

    def _window(self):
        found = [n for n in _windows(self.sway.swaymsg("-t", "get_tree")) if n.get("app_id") == self.app_id]
        return found[0] if found else None

    def _pty_size(self):
        """The size foot gave the program's terminal, as (columns, rows); None before the
        program's shell has started."""
        try:
            fd = self._program_tty()
        except (OSError, IndexError):
            return None
        try:
            rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, b"\0" * 8))
        finally:
            os.close(fd)
        return columns, rows

    def _ready(self):
        if self.foot.poll() is not None:
            raise AssertionError("foot ended with status %s; it wrote:\n%s\nsway %s; it wrote:\n%s"
                                 % (self.foot.returncode, self._terminal_said(),
                                    "runs" if self.sway.process.poll() is None else "has ended", self.sway.said()))
        window = self._window()
        if window is None or not window.get("focused") or self._pty_size() != self.size:
            return False
        self.cell = (window["rect"]["width"] // self.size[0], window["rect"]["height"] // self.size[1])
        return True

    def _program_tty(self):
        """The program's terminal, opened through its shell's standard input."""
        with open("/proc/%d/task/%d/children" % (self.foot.pid, self.foot.pid)) as f:
            child = f.read().split()[0]
        return os.open("/proc/%s/fd/0" % child, os.O_RDWR | os.O_NOCTTY)

    def _wtype(self, *args):
        """wtype's events, after a pause for sway to take up its new virtual keyboard: keys
        sent at once lost their press in half the calls (30 ms lost none in 160), and sway
        shows nothing that tells when the keyboard is ready."""
        self.sway.run("wtype", "-s", str(KEYBOARD_PAUSE_MS), *args)

    def type(self, text):
        self._wtype("--", text)

    def keys(self, *names):
        for name in names:
            self._wtype(*KEYS[name])

    def paste(self, text):
        """Text on the clipboard, pasted with foot's binding; the binding's key is sent
        again until the clipboard's one paste has been taken."""
        clipboard = subprocess.Popen(self.sway.prefix + ["wl-copy", "--foreground", "--paste-once", "--", text],
                                     env=self.sway.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            def taken():
                self._wtype("-k", PASTE_KEY)
                try:
                    clipboard.wait(timeout=2)
                    return True
                except subprocess.TimeoutExpired:
                    return False
            wait_until(taken, bool, self.TIMEOUT, "foot's paste", lambda: "\n".join(self.screen()))
        finally:
            if clipboard.poll() is None:
                clipboard.kill()
                clipboard.wait()

    def raw(self, data):
        """Bytes put into the program's input as they stand."""
        fd = self._program_tty()
        try:
            for byte in data:
                fcntl.ioctl(fd, termios.TIOCSTI, bytes([byte]))
        finally:
            os.close(fd)

    def resize(self, width, height):
        """Asks sway for the window's size in pixels of foot's cells; done once foot has
        given the program's terminal that size."""
        self.sway.swaymsg("[app_id=%s]" % self.app_id, "resize", "set", "width", "%dpx" % (width * self.cell[0]),
                          "height", "%dpx" % (height * self.cell[1]))
        self.size = (width, height)
        wait_until(self._pty_size, lambda size: size == self.size, self.TIMEOUT,
                   lambda size: "the terminal at %dx%d, not %r" % (width, height, size),
                   lambda: "\n".join(self.screen()))

    def num_lock(self, on):
        """The keypad's digits from now on as with Num Lock on or off. wtype's keyboard
        cannot lock Num Lock: the keypad keys send the keys of that state instead."""
        self.keypad = KEYPAD[on]

    def alt_keypad(self, digits):
        """Alt held while keypad digits are typed, then released."""
        args = ["-M", "alt", "-P", "Alt_L"]
        for d in digits:
            args += ["-k", self.keypad[d]]
        self._wtype(*args, "-p", "Alt_L", "-m", "alt")

    def screen(self):
        """The rows foot shows, trailing blanks removed (foot leaves out the empty rows at
        the end). The binding's key is sent again when no print came of it: wtype can lose
        the first key of a call."""
        height = self._pty_size()[1]
        if os.path.exists(self.prints):
            os.unlink(self.prints)

        def printed():
            self._wtype("-k", PRINT_KEY)
            try:
                return wait_until(lambda: os.path.exists(self.prints), bool, 2, "", lambda: "")
            except AssertionError:
                return False
        wait_until(printed, bool, self.TIMEOUT, "foot's print of its screen", lambda: "(none)")
        with open(self.prints, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        rows = [r.rstrip() for r in text.split("\n")]
        return rows + [""] * (height - len(rows))

    def answers(self):
        """What foot answered the wrapper after the program."""
        with open(self.record.path("answers"), "rb") as f:
            return f.read()

    def close(self):
        foot = getattr(self, "foot", None)
        if foot:
            foot.terminate()
            try:
                foot.wait(timeout=30)
            except subprocess.TimeoutExpired:
                foot.kill()
                foot.wait()
        self.record.cleanup()
