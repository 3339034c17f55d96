"""The console device in a real terminal (80x24), in tmux and in libvterm: where lines are
drawn, the wrap at the right edge, Cyrillic, the scrolling window, the line reader's
editing keys, and the terminal's modes after a normal end, after Ctrl-C and after SIGTERM;
then output redirected to a file while the keys still come from the terminal. libvterm
shows each cell's attributes too: the probe's line at 10,3 in yellow on blue, every other
cell in the terminal's own colours."""
import os
import signal
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from built_program import shell_command  # noqa: E402
from tmux_session import TmuxSession  # noqa: E402
from vterm_session import sessions  # noqa: E402

SESSIONS = sessions(TmuxSession)

PROBE = shell_command("CONSOLE_PROBE", "build/tests/e2e/console_probe")
LONG_LINE = "".join(chr(ord("a") + i % 26) for i in range(100))
FIRST_SCREEN = ["top line", "", "         at 10,3", "", LONG_LINE[:80], LONG_LINE[80:], "Привет, мир", "line?"]
# The colours of the line at 10,3 as libvterm indexes them: bright yellow, blue.
YELLOW, BLUE = 11, 4


def colours(cells):
    """Each cell's attribute flags and colours, by (column, row), where they are not the
    terminal's own."""
    return {(x, y): cell[1:] for y, row in enumerate(cells) for x, cell in enumerate(row) if cell[1:] != (0, -1, -1)}


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def program_pid(t):
    """The probe's process: the pane's shell has it as its only child."""
    shell = t.pid()
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
            children = f.read().split()
        if children:
            return int(children[0])
        time.sleep(0.05)
    raise AssertionError("the probe did not start")


class ProbeInTerminal:
    def setUp(self):
        self.t = self.SESSION(PROBE, width=80, height=24)
        self.addCleanup(self.t.close)
        self.t.wait_for_text("line?")

    def assert_modes_restored(self):
        before, after = self.t.modes()
        self.assertEqual(after, before)
        self.t.wait_for_flags(["0", "0", "0"])

    def type_line(self, text):
        self.t.type(text)
        self.t.keys("Enter")

    def test_lines_drawn_where_they_belong(self):
        t = self.t
        rows = t.screen()
        self.assertEqual(rows[:8], FIRST_SCREEN)
        self.assertEqual(rows[8:24], [""] * 16)
        t.wait_for_cursor((0, 8))
        # Application keypad while the program runs, the cursor keys as they were, no
        # alternate screen.
        t.wait_for_flags(["1", "0", "0"])
        if hasattr(t, "cells"):
            self.assertEqual(colours(t.cells()), {(x, 2): (0, YELLOW, BLUE) for x in range(9, 16)})

    def test_editing_keys(self):
        t = self.t
        t.type("abc")
        t.keys("Left", "Left")
        t.type("X")
        t.wait_for(lambda rows: rows[8] == "aXc", what="overwrite after Left")
        t.wait_for_cursor((2, 8))
        # Backspace in the middle of the line does nothing.
        t.keys("BSpace")
        t.keys("Home")
        t.type("Z")
        t.wait_for(lambda rows: rows[8] == "ZXc", what="overwrite after Home")
        t.wait_for_cursor((1, 8))
        t.keys("End")
        t.type("de")
        t.keys("BSpace")
        t.wait_for(lambda rows: rows[8] == "ZXcd", what="Backspace at the end")
        t.wait_for_cursor((4, 8))
        t.keys("Enter")
        rows = t.wait_for_text("number?")
        self.assertEqual(rows[8:11], ["ZXcd", "[ZXcd]", "number?"])
        # Esc alone, told from a key sequence by the pause after it, empties the line.
        t.type("99")
        t.wait_for(lambda rows: rows[11] == "99", what="the typed 99")
        t.keys("Escape")
        t.wait_for(lambda rows: rows[11] == "", what="the line emptied by Esc")
        t.wait_for_cursor((0, 11))
        self.type_line("3.5")
        rows = t.wait_for_text("more?")
        self.assertEqual(rows[11:14], ["3.5", "got 3.50", "more?"])

    def test_cyrillic_typed_and_echoed(self):
        t = self.t
        self.type_line("Ёж и ящик")
        rows = t.wait_for_text("number?")
        self.assertEqual(rows[8:11], ["Ёж и ящик", "[Ёж и ящик]", "number?"])

    def test_scrolling_window_and_a_normal_end(self):
        t = self.t
        self.type_line("x")
        t.wait_for_text("number?")
        self.type_line("2")
        t.wait_for_text("more?")
        t.keys("Enter")
        rows = t.wait_for_text("bye?")
        # 8 + 5 + 1 + 30 + 1 lines in 24 rows: the window scrolled, the top lines are gone.
        self.assertEqual(rows[:22], ["row %d" % n for n in range(9, 31)])
        self.assertEqual(rows[22:24], ["bye?", ""])
        if hasattr(t, "cells"):
            # The coloured line scrolled away; the rows the scrolls brought in are blank in
            # the terminal's own colours.
            self.assertEqual(colours(t.cells()), {})
        t.wait_for_cursor((0, 23))
        t.keys("Enter")
        self.assertEqual(t.exit_code(), 0)
        self.assert_modes_restored()
        # The echo of the last Enter scrolled once more; the screen keeps it all.
        t.wait_for_rows(20, ["row 30", "bye?", ""])

    def test_ctrl_c_ends_by_the_signal_and_restores_the_terminal(self):
        t = self.t
        t.type("ab")
        t.wait_for(lambda rows: rows[8] == "ab", what="the typed ab")
        t.keys("C-c")
        self.assertEqual(t.exit_code(), 128 + signal.SIGINT)
        self.assert_modes_restored()
        # The screen keeps what the program drew.
        self.assertEqual(t.screen()[:9], FIRST_SCREEN + ["ab"])

    def test_sigterm_ends_by_the_signal_and_restores_the_terminal(self):
        t = self.t
        os.kill(program_pid(t), signal.SIGTERM)
        self.assertEqual(t.exit_code(), 128 + signal.SIGTERM)
        self.assert_modes_restored()


class OutputRedirected:
    def test_keys_from_the_terminal_and_text_into_the_file(self):
        directory = tempfile.TemporaryDirectory(prefix="probe-out-")
        self.addCleanup(directory.cleanup)
        out = os.path.join(directory.name, "out.txt")
        t = self.SESSION("%s > %s" % (PROBE, out), width=80, height=24)
        self.addCleanup(t.close)
        deadline = time.monotonic() + 10
        while not os.path.exists(out) or b"line?" not in read_bytes(out):
            self.assertLess(time.monotonic(), deadline, "the probe wrote nothing")
            time.sleep(0.05)
        t.wait_for_flags(["1", "0", "0"])
        t.type("abc")
        t.keys("BSpace", "Enter")
        t.type("2")
        t.keys("Enter", "Enter", "Enter")
        self.assertEqual(t.exit_code(), 0)
        before, after = t.modes()
        self.assertEqual(after, before)
        text = read_bytes(out).decode("utf-8")
        lines = ["top line", "at 10,3", LONG_LINE, "Привет, мир", "line?", "abc\b \b", "[ab]", "number?", "2",
                 "got 2.00", "more?", ""] + ["row %d" % n for n in range(1, 31)] + ["bye?", ""]
        self.assertEqual(text, "".join(line + "\r\n" for line in lines))


for name, session in SESSIONS.items():
    for case in (ProbeInTerminal, OutputRedirected):
        globals()["%s_%s" % (case.__name__, name)] = type("%s_%s" % (case.__name__, name),
                                                          (case, unittest.TestCase), {"SESSION": session})


if __name__ == "__main__":
    unittest.main()
