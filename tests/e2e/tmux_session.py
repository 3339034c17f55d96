"""A program run in a detached tmux session of fixed size on a private tmux server: keys
typed with send-keys, the screen read with capture-pane, and the exit code and the
terminal's modes (stty -g) before and after the run read from files."""
import os
import shlex
import subprocess
import uuid

from run_record import RecordedSession, RunRecord, rows_of, wait_until


class TmuxSession(RecordedSession):
    NAME = "tmux"
    CAN = {"cursor", "resize", "paste", "raw"}
    CANNOT = {
        "key-ups": "tmux passes on no key-up and does not answer the keyboard protocol's query",
        "answers": "tmux's modes after the program are read as the pane's flags (terminal_life_test)",
        "luit": "luit runs in xterm; the locales' character sets are tested on a pseudo-terminal",
    }

    def __init__(self, command, width=80, height=24, env=None):
        self.record = RunRecord(command, "tmux-e2e-")
        self.socket = "e2e-" + uuid.uuid4().hex[:12]
        self.name = "run"
        full_env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
        full_env.update(env or {})
        self._tmux("new-session", "-d", "-s", self.name, "-x", str(width), "-y", str(height),
                   "sh " + shlex.quote(self.record.wrapper), env=full_env)
        self._tmux("set-option", "-t", self.name, "status", "off")
        self.socket_path = self._tmux("display-message", "-p", "#{socket_path}").strip()

    def _tmux(self, *args, env=None):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args], check=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                              timeout=30).stdout.decode("utf-8", "replace")

    def type(self, text):
        self._tmux("send-keys", "-t", self.name, "-l", "--", text)

    def keys(self, *names):
        self._tmux("send-keys", "-t", self.name, *names)

    def paste(self, text):
        self._tmux("set-buffer", "-b", "paste", "--", text)
        self._tmux("paste-buffer", "-d", "-b", "paste", "-t", self.name)

    def raw(self, data):
        self._tmux("send-keys", "-t", self.name, "-H", *("%02x" % b for b in data))

    def screen(self):
        """The pane's rows, trailing blanks removed."""
        return rows_of(self._tmux("capture-pane", "-p", "-t", self.name))

    def cursor(self):
        x, y = self._tmux("display-message", "-p", "-t", self.name, "#{cursor_x} #{cursor_y}").split()
        return int(x), int(y)

    def flags(self):
        """The keypad and cursor-key modes and the alternate screen, as tmux sees them."""
        return self._tmux("display-message", "-p", "-t", self.name,
                          "#{keypad_flag} #{keypad_cursor_flag} #{alternate_on}").split()

    def wait_for_flags(self, flags):
        """Waits until tmux has taken up the modes that the program last set."""
        self.poll(self.flags, lambda found: found == flags, 10, "the pane's flags %r" % (flags,))

    def pid(self):
        return int(self._tmux("display-message", "-p", "-t", self.name, "#{pane_pid}"))

    def poll(self, read, done, timeout, what):
        """Calls read() until done(value) holds, within timeout seconds; the value. `what`
        names the state waited for; a function of the last value for the report."""
        return wait_until(read, done, timeout, what, lambda: "\n".join(self.screen()))

    def size(self):
        """The pane's width and height."""
        return tuple(int(n) for n in self._tmux("display-message", "-p", "-t", self.name,
                                                  "#{pane_width} #{pane_height}").split())

    def resize(self, width, height):
        self._tmux("resize-window", "-t", self.name, "-x", str(width), "-y", str(height))

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        # A killed server may leave its socket behind.
        if os.path.exists(self.socket_path):
            os.unlink(self.socket_path)
        self.record.cleanup()
