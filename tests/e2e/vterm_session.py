"""A program run on a pseudo-terminal whose other side is libvterm, in this process: every
byte the program writes is fed to libvterm, whose answers (to CSI c, CSI 6n, ...) go back
to the program; keys are typed as libvterm's keyboard makes them; the size is set on both
sides together; and the screen is read back cell by cell, characters and attributes, with
the cursor.

Nothing is read on a guess of time: a read first waits until the terminal is still, that
is until every process on the terminal is stopped, or blocked in a wait that has no
timeout (a read, or a poll or select without one, a wait for a child, a sleep), with no
signal pending and no input waiting for it, and everything the program wrote has been fed
to libvterm. The kernel moves pseudo-terminal bytes to the other side in a work queue: a
poll of the program's side and a read of ours each finish that work first, so what they
find is all there is."""
import ctypes
import errno
import functools
import fcntl
import os
import platform
import pty
import select
import signal
import struct
import subprocess
import termios
import time

from run_record import RecordedSession, RunRecord, wait_until

SHIM = os.environ.get("VTERM_SHIM") or os.path.abspath("build/tests/e2e/libvterm_shim.so")

# Named keys in tmux's names: libvterm's key (its index in the shim's table), or a
# character typed with Ctrl.
KEYS = {"Enter": 0, "Escape": 1, "BSpace": 2, "Left": 3, "Right": 4, "Home": 5, "End": 6,
        "KPEnter": 7, "Tab": 8}
CTRL_KEYS = {"C-c": "c", "C-y": "y", "C-z": "z", "C-d": "d"}

# Attribute flags of a cell, as the shim gives them.
BOLD, UNDERLINE, ITALIC, BLINK, REVERSE, STRIKE = 1, 2, 4, 8, 16, 32

# The system calls in which a blocked process waits without a timeout of its own, by
# number (x86-64), with the argument that holds its timeout: for poll the milliseconds
# (negative: none), for the others a pointer (0: none); None when the call has no timeout
# or it is the process's own sleep, which ends only at its time.
WAITS = {
    "x86_64": {0: None, 7: ("ms", 2), 23: ("ptr", 4), 270: ("ptr", 4), 271: ("ptr", 2), 61: None,
               247: None, 130: None, 34: None, 35: None, 230: None, 232: ("ms", 3), 281: ("ms", 3)},
}[platform.machine()]


@functools.cache
def _library():
    lib = ctypes.CDLL(SHIM)
    lib.terminal_new.restype = ctypes.c_void_p
    lib.terminal_new.argtypes = [ctypes.c_int, ctypes.c_int]
    lib.terminal_free.argtypes = [ctypes.c_void_p]
    lib.terminal_feed.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.terminal_take_output.restype = ctypes.c_size_t
    lib.terminal_take_output.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.terminal_resize.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    lib.terminal_key.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.terminal_char.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_int]
    lib.terminal_paste.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.terminal_cell.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_uint32),
                                  ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                  ctypes.POINTER(ctypes.c_long), ctypes.POINTER(ctypes.c_long)]
    lib.terminal_cursor.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    lib.terminal_flags.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 3
    return lib




def _read(path):
    try:
        with open(path) as f:
            return f.read()
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return None


def _link(path):
    try:
        return os.readlink(path)
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return None


def _descendants(pid):
    """pid and the processes below it, as /proc lists each task's children."""
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        try:
            tasks = os.listdir("/proc/%d/task" % p)
        except (FileNotFoundError, ProcessLookupError):
            continue
        for task in tasks:
            todo += [int(c) for c in (_read("/proc/%d/task/%s/children" % (p, task)) or "").split()]
    return found


def _task_waits(path, terminal, input_waiting):
    """Whether the task at path (/proc/PID/task/TID) waits for nothing but the terminal
    or another process: stopped, gone, or blocked in a wait without a timeout, with no
    signal pending and, if it waits on a read or poll, no input waiting for it. A read
    must be of the terminal (the device named `terminal`): one of a file can sleep as
    well, on a file system that waits for its server."""
    stat = _read(path + "/stat")
    if stat is None:
        return True
    state = stat.rsplit(")", 1)[1].split()[0]
    if state in "TtZX":
        return True
    if state != "S":
        return False
    status = _read(path + "/status") or ""
    fields = dict(line.split(":", 1) for line in status.splitlines() if ":" in line)
    blocked = int(fields.get("SigBlk", "0"), 16)
    if (int(fields.get("SigPnd", "0"), 16) | int(fields.get("ShdPnd", "0"), 16)) & ~blocked:
        return False
    call = (_read(path + "/syscall") or "running").split()
    if call[0] == "running" or int(call[0]) not in WAITS:
        return False
    if int(call[0]) == 0 and _link("%s/fd/%d" % (path, int(call[1], 16))) != terminal:
        return False
    timeout = WAITS[int(call[0])]
    if timeout is not None:
        kind, index = timeout
        value = int(call[1 + index], 16)
        if kind == "ms" and ctypes.c_int32(value & 0xFFFFFFFF).value >= 0:
            return False
        if kind == "ptr" and value != 0:
            return False
    # A read or poll of the terminal with its input there is about to return.
    return not (input_waiting and int(call[0]) in (0, 7, 23, 270, 271))


class VtermSession(RecordedSession):
    NAME = "libvterm"
    CAN = {"cursor", "resize", "paste", "raw"}
    CANNOT = {
        "key-ups": "libvterm's keyboard has no kitty keyboard protocol, so no key-ups",
        "answers": "the driver reads libvterm's modes from libvterm itself (flags()), not from its answers",
        "luit": "the harness is a UTF-8 terminal and runs no luit in front of the program",
    }
    TIMEOUT = 20.0

    def __init__(self, command, width=80, height=24, env=None):
        self.lib = _library()
        self.record = RunRecord(command, "vterm-e2e-")
        self.master, self.slave = pty.openpty()
        self.terminal = os.ttyname(self.slave)
        self.width, self.height = width, height
        self._set_window_size()
        self.vt = self.lib.terminal_new(height, width)
        self.pending = b""  # typed bytes the pseudo-terminal has not taken yet
        full_env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
        full_env.update(env or {})
        os.set_blocking(self.master, False)
        self.process = subprocess.Popen(["sh", self.record.wrapper], stdin=self.slave, stdout=self.slave,
                                        stderr=self.slave, env=full_env, preexec_fn=_controlling_terminal,
                                        close_fds=True)
        try:
            self.settle()
        except BaseException:
            self.close()
            raise

    def _set_window_size(self):
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", self.height, self.width, 0, 0))

    # The terminal's side of the pseudo-terminal.

    def _pump(self):
        """Feeds libvterm what the program wrote and the program what the terminal sends;
        true if anything moved."""
        moved = False
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except BlockingIOError:
                break
            except OSError as e:
                if e.errno != errno.EIO:
                    raise
                break
            if not chunk:
                break
            self.lib.terminal_feed(self.vt, chunk, len(chunk))
            moved = True
        self._take_terminal_output()
        if self.pending:
            try:
                n = os.write(self.master, self.pending)
            except BlockingIOError:
                n = 0
            self.pending = self.pending[n:]
            moved = moved or n > 0
        return moved

    def _take_terminal_output(self):
        buffer = ctypes.create_string_buffer(65536)
        while True:
            n = self.lib.terminal_take_output(self.vt, buffer, len(buffer))
            if not n:
                return
            self.pending += buffer.raw[:n]

    def _input_waiting(self):
        """Input is there for the program (a poll of its side finishes the kernel's
        pending transfer first)."""
        return bool(select.select([self.slave], [], [], 0)[0])

    def _still(self):
        if self.pending:
            return False
        input_waiting = self._input_waiting()
        for pid in _descendants(self.process.pid):
            try:
                tasks = os.listdir("/proc/%d/task" % pid)
            except (FileNotFoundError, ProcessLookupError):
                continue
            if not all(_task_waits("/proc/%d/task/%s" % (pid, t), self.terminal, input_waiting) for t in tasks):
                return False
        # Everything written before the waits began is read now.
        return not self._pump()

    def settle(self, timeout=None):
        """Waits until the terminal is still (above)."""
        deadline = time.monotonic() + (timeout or self.TIMEOUT)
        while True:
            self._pump()
            if self._still():
                return
            if time.monotonic() > deadline:
                raise AssertionError("the terminal did not become still; screen:\n%s" % "\n".join(self._rows()))
            # Woken by the program's output; otherwise a look at the processes again soon.
            select.select([self.master], [self.master] if self.pending else [], [], 0.005)

    # The interface of the terminal drivers.

    def type(self, text):
        for c in text:
            self.lib.terminal_char(self.vt, ord(c), 0)
        self._take_terminal_output()
        self._pump()

    def keys(self, *names):
        for name in names:
            if name in CTRL_KEYS:
                self.lib.terminal_char(self.vt, ord(CTRL_KEYS[name]), 1)
            else:
                self.lib.terminal_key(self.vt, KEYS[name])
        self._take_terminal_output()
        self._pump()

    def paste(self, text):
        self.lib.terminal_paste(self.vt, 1)
        for c in text:
            self.lib.terminal_char(self.vt, ord(c), 0)
        self.lib.terminal_paste(self.vt, 0)
        self._take_terminal_output()
        self._pump()

    def raw(self, data):
        self.pending += data
        self._pump()

    def resize(self, width, height):
        # What the program wrote at the old size is shown at it, then both sides change.
        self._pump()
        self.width, self.height = width, height
        self.lib.terminal_resize(self.vt, height, width)
        self._set_window_size()

    def size(self):
        return self.width, self.height

    def _cell(self, row, col):
        chars = (ctypes.c_uint32 * 6)()
        width, flags = ctypes.c_int(), ctypes.c_int()
        fg, bg = ctypes.c_long(), ctypes.c_long()
        self.lib.terminal_cell(self.vt, row, col, chars, ctypes.byref(width), ctypes.byref(flags),
                          ctypes.byref(fg), ctypes.byref(bg))
        text = "".join(chr(c) for c in chars if c)
        return text, width.value, flags.value, fg.value, bg.value

    def _rows(self):
        rows = []
        for row in range(self.height):
            text = ""
            col = 0
            while col < self.width:
                chars, width, _, _, _ = self._cell(row, col)
                text += chars or " "
                col += max(width, 1)
            rows.append(text.rstrip())
        return rows

    def screen(self):
        """The rows shown once the terminal is still, trailing blanks removed."""
        self.settle()
        return self._rows()

    def cells(self):
        """Every cell of the still screen, row by row: (characters, attribute flags, the
        foreground and the background colour: -1 the default, else libvterm's index, or
        0x1000000 + RGB)."""
        self.settle()
        return [[(c[0] or " ", c[2], c[3], c[4]) for c in (self._cell(r, x) for x in range(self.width))]
                for r in range(self.height)]

    def cursor(self):
        self.settle()
        row, col = ctypes.c_int(), ctypes.c_int()
        self.lib.terminal_cursor(self.vt, ctypes.byref(row), ctypes.byref(col))
        return col.value, row.value

    def exit_code(self, timeout=None):
        """The program's exit status: once the terminal is still, the wrapper has ended
        it or the program still runs."""
        self.settle(timeout)
        return super().exit_code(timeout)

    def flags(self):
        """The keypad and cursor-key modes and the alternate screen, as tmux names them."""
        self.settle()
        values = [ctypes.c_int() for _ in range(3)]
        self.lib.terminal_flags(self.vt, *[ctypes.byref(v) for v in values])
        return [str(v.value) for v in values]

    def wait_for_flags(self, flags):
        self.poll(self.flags, lambda found: found == flags, self.TIMEOUT, "the terminal's flags %r" % (flags,))

    def poll(self, read, done, timeout, what):
        return wait_until(read, done, timeout, what, lambda: "\n".join(self._rows()))

    def pid(self):
        """The wrapper's shell, the terminal's first process."""
        return self.process.pid

    def program_pid(self, below=0):
        """The process that the wrapper runs the command in (or, with below=n, the one n
        levels further down, each the first child of the one above), read while the
        terminal is still, when the wrapper's stty before the command has ended."""
        def chain():
            self.settle()
            pid = self.process.pid
            for _ in range(below + 1):
                children = (_read("/proc/%d/task/%d/children" % (pid, pid)) or "").split()
                if not children:
                    return None
                pid = int(children[0])
            return pid
        return self.poll(chain, bool, self.TIMEOUT, "the command's process")

    def close(self):
        if self.vt is None:
            return
        for pid in reversed(_descendants(self.process.pid)):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.process.wait()
        os.close(self.slave)
        os.close(self.master)
        self.lib.terminal_free(self.vt)
        self.vt = None
        self.record.cleanup()


def sessions(tmux):
    """The sessions a test of the console's rows runs on, by name: tmux, and libvterm
    unless VTERM_SHIM is set empty, as a cross build's tests have it (they run without the
    shim, which is built natively)."""
    found = {"tmux": tmux}
    if os.environ.get("VTERM_SHIM", SHIM):
        found["libvterm"] = VtermSession
    return found


def _controlling_terminal():
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
