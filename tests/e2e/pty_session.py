"""The program on a pseudo-terminal that the test plays itself: every byte the program
writes is read raw from the master side, typed bytes are written to it, the size is set
with TIOCSWINSZ (the kernel then sends SIGWINCH), and the terminal's modes are read
before and after the run."""
import fcntl
import os
import pty
import resource
import struct
import subprocess
import termios
import threading

from run_record import wait_until


def _controlling_terminal():
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
    # A run that a test ends by a signal leaves no core file behind.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class PtySession:
    def __init__(self, argv, width=80, height=24, env=None):
        self.master, self.slave = pty.openpty()
        self.resize(width, height)
        self.modes_before = termios.tcgetattr(self.slave)
        full_env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
        full_env.update(env or {})
        self.process = subprocess.Popen(argv, stdin=self.slave, stdout=self.slave, stderr=self.slave,
                                        env=full_env, preexec_fn=_controlling_terminal)
        self.lock = threading.Lock()
        self.bytes = b""
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.bytes += chunk

    def output(self):
        """Every byte written so far."""
        with self.lock:
            return self.bytes

    def wait_for_output(self, predicate, timeout=10.0, what="the output"):
        return wait_until(self.output, predicate, timeout, what, lambda: repr(self.output()[-2000:]))

    def wait_for_bytes(self, part, timeout=10.0):
        return self.wait_for_output(lambda b: part in b, timeout, repr(part))

    def type(self, data):
        os.write(self.master, data)

    def stop_reading(self):
        """The terminal takes nothing more of what the program writes, as after XOFF: every
        write to it waits."""
        termios.tcflow(self.slave, termios.TCOOFF)

    def resize(self, width, height):
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", height, width, 0, 0))

    def exit_code(self, timeout=10.0):
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end; output:\n%r" % self.output()[-2000:])
        return code

    def modes_after(self):
        return termios.tcgetattr(self.slave)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.slave)
        os.close(self.master)
        self.reader.join(timeout=5)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
