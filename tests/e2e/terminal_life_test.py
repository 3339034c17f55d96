"""The terminal's life around the program: in tmux, stopped by SIGTSTP at each of its
waits and brought back with fg from an interactive bash, and started in the background;
in tmux and in libvterm, resized, once and in a storm, in the middle of a wrapped line,
and through a smaller window and back."""
import os
import shlex
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from built_program import shell_command  # noqa: E402
from run_record import wait_until  # noqa: E402
from tmux_session import TmuxSession  # noqa: E402
from vterm_session import sessions  # noqa: E402
from program_texts import CLOSING, HEADING, PROMPT  # noqa: E402

PROGRAM = shell_command("QUADRATIC", os.path.abspath("build/quadratic"))
VERDICT = [HEADING, "x1=2.0000", "x2=1.0000", CLOSING]


class JobControl(unittest.TestCase):
    def setUp(self):
        self.t = TmuxSession("PS1='$ ' bash --norc --noprofile -i")
        self.addCleanup(self.t.close)
        self.t.wait_for_text("$")
        self.pidfile = self.t.record.path("pid")
        # The program's own process, with its pid where the test finds it.
        self.start = "sh -c %s" % shlex.quote("echo $$ > %s; exec %s" % (self.pidfile, PROGRAM))

    def program_pid(self):
        def written():
            if not os.path.exists(self.pidfile):
                return ""
            with open(self.pidfile) as f:
                return f.read()
        pid = wait_until(written, lambda text: text.endswith("\n"), 10, "the program's pid",
                         lambda: "\n".join(self.t.screen()))
        return int(pid)

    def stopped(self):
        with open("/proc/%d/stat" % self.program_pid()) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "T"

    def stop_and_bring_back(self):
        t = self.t
        os.kill(self.program_pid(), signal.SIGTSTP)
        t.wait_for_text("Stopped")
        # The shell has the terminal as it was: keypad and cursor keys in normal mode.
        t.wait_for_flags(["0", "0", "0"])
        t.type("fg")
        t.keys("Enter")

    def test_stopped_at_each_wait_and_brought_back_with_fg(self):
        t = self.t
        # Each of the waits: the first line, a line after the first number, the closing one.
        # Where a line is read, the cursor at the start of the next row shows that its Enter
        # was taken: one still waiting in the terminal would go to the shell at the stop.
        steps = [("", [PROMPT], (0, 1)), ("1", [PROMPT, "1"], (0, 2)),
                 ("-3 2", [PROMPT, "1", "-3 2"] + VERDICT, None)]
        t.type(self.start)
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT])
        for typed, shown, cursor in steps:
            with self.subTest(wait=shown[-1]):
                if typed:
                    t.type(typed)
                    t.keys("Enter")
                t.wait_for_rows(0, shown)
                if cursor:
                    t.wait_for_cursor(cursor)
                self.stop_and_bring_back()
                # Drawn afresh, the modes taken again: typed text shows once, Enter ends it.
                t.wait_for_rows(0, shown + [""])
                t.wait_for_flags(["1", "0", "0"])
        t.keys("Enter")
        t.wait_for(lambda rows: "$" in rows[7:], what="the shell's prompt")
        t.type("echo status=$?")
        t.keys("Enter")
        t.wait_for_text("status=0")

    def test_stopped_by_a_signal_it_cannot_catch_it_takes_the_terminal_again_after_fg(self):
        t = self.t
        t.type(self.start)
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT])
        t.type("1")
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT, "1", ""])
        t.wait_for_cursor((0, 2))
        # SIGSTOP runs no handler: the shell tells of the stop below what the program drew
        # and takes back its own modes.
        os.kill(self.program_pid(), signal.SIGSTOP)
        t.wait_for_text("Stopped")
        t.type("fg")
        t.keys("Enter")
        # Continued, the program draws its window afresh over the shell's lines and takes
        # its modes again: Enter ends the typed line.
        t.wait_for_rows(0, [PROMPT, "1"] + [""] * 6)
        t.type("-3 2")
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT, "1", "-3 2"] + VERDICT)
        t.keys("Enter")
        t.wait_for(lambda rows: "$" in rows[7:], what="the shell's prompt")
        t.type("echo status=$?")
        t.keys("Enter")
        t.wait_for_text("status=0")

    def test_started_in_the_background_it_waits_for_fg(self):
        t = self.t
        t.type(self.start + " &")
        t.keys("Enter")
        self.program_pid()
        # The shell tells of the stop when it is next asked.
        t.wait_for(lambda rows: self.stopped(), what="the program stopped")
        t.type("jobs")
        t.keys("Enter")
        t.wait_for_text("Stopped")
        t.type("fg")
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT, ""])
        t.type("1 -3 2")
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT, "1 -3 2"] + VERDICT)
        t.keys("Enter")
        t.type("echo status=$?")
        t.keys("Enter")
        t.wait_for_text("status=0")


class Resizes:
    def start(self, width, height):
        t = self.SESSION(PROGRAM, width=width, height=height)
        self.addCleanup(t.close)
        t.wait_for_rows(0, [PROMPT])
        return t

    def test_growing_in_the_middle_of_a_wrapped_line(self):
        t = self.start(40, 10)
        t.type("1 -3 2" + " " * 40)
        t.wait_for_cursor((6, 2))
        t.resize(80, 24)
        # The line is drawn again at the new width, the cursor at its end.
        t.wait_for_rows(0, [PROMPT, "1 -3 2", ""])
        self.assertEqual(t.size(), (80, 24))
        t.wait_for_cursor((46, 1))
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT, "1 -3 2"] + VERDICT + [""])
        t.keys("Enter")
        self.assertEqual(t.exit_code(), 0)

    def test_shrinking_keeps_the_rows_nearest_the_cursor(self):
        t = self.start(80, 24)
        for line in ["1", "", "", "", "-3"]:
            t.type(line)
            t.keys("Enter")
        t.wait_for_cursor((0, 6))
        t.resize(30, 4)
        t.wait_for_rows(0, ["", "", "-3", ""])
        t.wait_for_cursor((0, 3))
        # The echo goes where the resize moved the cursor.
        t.type("2")
        t.wait_for_rows(0, ["", "", "-3", "2"])
        t.keys("Enter")
        # The window's own scrolling, within its four rows.
        t.wait_for_rows(0, VERDICT[1:] + [""])
        t.keys("Enter")
        self.assertEqual(t.exit_code(), 0)

    def test_through_a_smaller_window_and_back_the_rows_show_the_line_read(self):
        # The size, and the rows and the cursor that the line is drawn again in there.
        cases = [((3, 24), 1, ["1 -", "3", ""], (1, 2)), ((1, 1), 0, [""], (0, 0))]
        for size, row, rows, cursor in cases:
            with self.subTest(size=size):
                t = self.start(80, 24)
                t.type("1 -3")
                t.wait_for_rows(1, ["1 -3"])
                t.resize(*size)
                t.wait_for_rows(row, rows)
                t.wait_for_cursor(cursor)
                t.resize(80, 24)
                t.wait_for_rows(0, [PROMPT, "1 -3", ""])
                t.wait_for_cursor((4, 1))
                t.type(" 2")
                t.keys("Enter")
                t.wait_for_rows(0, [PROMPT, "1 -3 2"] + VERDICT + [""])
                t.wait_for_cursor((0, 6))
                t.keys("Enter")
                self.assertEqual(t.exit_code(), 0)
                t.close()

    def test_through_a_smaller_window_and_back_the_closing_wait_is_shown(self):
        t = self.start(80, 24)
        t.type("1 -3 2")
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT, "1 -3 2"] + VERDICT + [""])
        t.resize(5, 3)
        t.wait_for_rows(0, ["x2=1.", CLOSING[:5], ""])
        t.wait_for_cursor((0, 2))
        t.resize(80, 24)
        t.wait_for_rows(0, [PROMPT, "1 -3 2"] + VERDICT + [""])
        t.wait_for_cursor((0, 6))
        t.keys("Enter")
        self.assertEqual(t.exit_code(), 0)

    def test_a_storm_of_resizes_changes_nothing_but_the_drawing(self):
        t = self.start(80, 24)
        t.type("1 -3")
        t.wait_for_rows(1, ["1 -3"])
        for i in range(100):
            t.resize(30 + i % 7 * 8, 8 + i % 5 * 4)
        t.resize(80, 24)
        t.wait_for_rows(0, [PROMPT, "1 -3", ""])
        self.assertEqual(t.size(), (80, 24))
        t.type(" 2")
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT, "1 -3 2"] + VERDICT)
        t.keys("Enter")
        self.assertEqual(t.exit_code(), 0)
        before, after = t.modes()
        self.assertEqual(after, before)


for name, session in sessions(TmuxSession).items():
    globals()["Resizes_" + name] = type("Resizes_" + name, (Resizes, unittest.TestCase), {"SESSION": session})


if __name__ == "__main__":
    unittest.main()
