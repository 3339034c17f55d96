"""What every terminal harness shares: a shell wrapper that runs the program and records
the terminal's modes (stty -g) before and after it and its exit status, then keeps the
terminal open; waiting with a deadline for a state to be read; and the waits of a session
that reads its screen as rows."""
import os
import shlex
import tempfile
import time


def wait_until(read, done, timeout, what, report):
    """Calls read() until done(value) holds, within timeout seconds; the value. `what` names
    the state waited for, or is a function of the last value that does; report() gives
    what the terminal shows, for the failure."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if done(value):
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for %s; screen:\n%s"
                                 % (what(value) if callable(what) else what, report()))
        time.sleep(0.05)


class RunRecord:
    def __init__(self, command, prefix):
        self.dir = tempfile.TemporaryDirectory(prefix=prefix)
        d = self.dir.name
        self.wrapper = os.path.join(d, "wrapper.sh")
        with open(self.wrapper, "w") as f:
            f.write(
                # A handler, not an ignored signal, so that the program still gets
                # Ctrl-C with its default action while the shell lives on.
                "trap : INT QUIT\n"
                "stty -g > {d}/modes-before\n"
                "{cmd}\n"
                "echo $? > {d}/code.tmp; mv {d}/code.tmp {d}/code\n"
                "stty -g > {d}/modes-after\n"
                "touch {d}/done\n"
                "exec sleep 3600\n".format(d=shlex.quote(d), cmd=command))

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def exit_code(self, screen, timeout=10.0):
        """Waits for the program to end; its exit status as the shell saw it. screen()
        gives the rows shown when it does not end."""
        wait_until(lambda: os.path.exists(self.path("done")), bool, timeout, "the program's end",
                   lambda: "\n".join(screen()))
        with open(self.path("code")) as f:
            return int(f.read())

    def modes(self):
        """The terminal's modes before and after the run."""
        with open(self.path("modes-before")) as f:
            before = f.read().strip()
        with open(self.path("modes-after")) as f:
            after = f.read().strip()
        return before, after

    def cleanup(self):
        self.dir.cleanup()


class RecordedSession:
    """The waits of a session with a RunRecord in self.record and its screen's rows from
    self.screen(), each with the session's TIMEOUT unless given; closed by close() at the
    end of a with block."""
    TIMEOUT = 10.0

    def shown(self, text):
        """text as it stands in the rows that screen() gives."""
        return text

    def wait_for(self, predicate, timeout=None, what="the screen"):
        """Reads the screen until predicate(rows) holds; the rows it held for."""
        return wait_until(self.screen, predicate, timeout or self.TIMEOUT, what, lambda: "\n".join(self.screen()))

    def wait_for_text(self, text, timeout=None):
        return self.wait_for(lambda rows: any(self.shown(text) in r for r in rows), timeout, repr(text))

    def exit_code(self, timeout=None):
        """Waits for the program to end; its exit status as the shell saw it."""
        return self.record.exit_code(self.screen, timeout or self.TIMEOUT)

    def modes(self):
        """The terminal's modes before and after the run."""
        return self.record.modes()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
