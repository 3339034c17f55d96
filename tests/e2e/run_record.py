"""What every terminal harness shares: a shell wrapper that runs the program and records
the terminal's modes (stty -g) before and after it and its exit status, then keeps the
terminal open; waiting with a deadline for a state to be read; and the waits of a session
that reads its screen as rows."""
import os
import shlex
import signal
import subprocess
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


def rows_of(text):
    """The rows of a screen's text, one a line, trailing blanks removed; a newline ends a row."""
    rows = text.split("\n")
    if text.endswith("\n"):
        rows.pop()
    return [r.rstrip() for r in rows]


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
                "echo $$ > {d}/wrapper-pid\n"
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
        """Ends the wrapper and everything it started, then removes the record: a terminal
        that has closed may leave them running for a moment, still writing here."""
        try:
            with open(self.path("wrapper-pid")) as f:
                wrapper = int(f.read())
        except (FileNotFoundError, ValueError):
            wrapper = None
        if wrapper:
            left = _with_descendants(wrapper)
            for pid in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            wait_until(lambda: [p for p in left if _running(p)], lambda running: not running, 10,
                       "the wrapper's processes to end", lambda: "(none)")
        self.dir.cleanup()


def stop(process):
    """Ends a process that a session started, if there is one, and waits for it: killed if
    it does not end within a while of being asked to."""
    if process is None:
        return
    process.terminate()
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def _running(pid):
    """The process is there and not yet a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def _with_descendants(pid):
    """pid and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except (FileNotFoundError, ProcessLookupError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo += children.get(p, [])
    return found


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

    def wait_for_rows(self, first, expected, timeout=None):
        """Waits until the rows from row `first` on are `expected`; the whole screen."""
        return self.wait_for(lambda rows: rows[first:first + len(expected)] == expected, timeout,
                             "rows %d.. to be %r" % (first, expected))

    def wait_for_cursor(self, position, timeout=None):
        """Waits until the cursor stands at position (column, row), both from 0."""
        wait_until(self.cursor, lambda cursor: cursor == position, timeout or self.TIMEOUT,
                   lambda cursor: "the cursor at %r, not %r" % (position, cursor), lambda: "\n".join(self.screen()))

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
