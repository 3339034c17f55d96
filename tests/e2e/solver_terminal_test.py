"""The whole program in a real terminal (tmux): the screen line by line, the error report,
the exit code, and the terminal's modes after the run."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from built_program import shell_command  # noqa: E402
from tmux_session import TmuxSession  # noqa: E402
from program_texts import CLOSING, HEADING, PROMPT, started  # noqa: E402

PROGRAM = shell_command("QUADRATIC", "build/quadratic")


class WholeRun(unittest.TestCase):
    def setUp(self):
        self.tmux = started(self, TmuxSession(PROGRAM))

    def test_the_overview_run_screen_by_screen(self):
        t = self.tmux
        rows = t.screen()
        self.assertEqual(rows[0], PROMPT)
        t.wait_for_cursor((0, 1))
        t.type("1 -3 2")
        t.keys("Enter")
        rows = t.wait_for_text(CLOSING)
        self.assertEqual(rows[:7], [PROMPT, "1 -3 2", HEADING, "x1=2.0000", "x2=1.0000", CLOSING, ""])
        t.wait_for_cursor((0, 6))
        t.keys("Enter")
        self.assertEqual(t.exit_code(), 0)
        before, after = t.modes()
        self.assertEqual(after, before)
        # The window's contents stay on the screen after the end.
        self.assertEqual(t.screen()[:6], [PROMPT, "1 -3 2", HEADING, "x1=2.0000", "x2=1.0000", CLOSING])

    def test_three_numbers_on_three_lines(self):
        t = self.tmux
        for number in ["2", "0", "-8"]:
            t.type(number)
            t.keys("Enter")
        rows = t.wait_for_text(CLOSING)
        self.assertEqual(rows[:8], [PROMPT, "2", "0", "-8", HEADING, "x1=2.0000", "x2=-2.0000", CLOSING])
        t.keys("Enter")
        self.assertEqual(t.exit_code(), 0)

    def test_a_coefficient_that_is_no_number_shows_the_report(self):
        t = self.tmux
        t.type("1 x 2")
        t.keys("Enter")
        self.assertEqual(t.exit_code(), 106)
        # The terminal may show the report's end only after the program's end.
        rows = t.wait_for(lambda rows: re.fullmatch(r"  \$[0-9A-F]{8}", rows[4]), what="the report")
        self.assertEqual(rows[:2], [PROMPT, "1 x 2"])
        first = re.fullmatch(r"Runtime error 106 at \$([0-9A-F]{8})", rows[2])
        self.assertIsNotNone(first, rows)
        self.assertEqual(rows[3], "  $" + first.group(1))
        self.assertRegex(rows[4], r"^  \$[0-9A-F]{8}$")
        self.assertEqual(rows[5], "")
        before, after = t.modes()
        self.assertEqual(after, before)

    def test_editing_keys_change_the_typed_line(self):
        t = self.tmux
        # "12" then Left, overwrite with 3: "13"; Home, End, Backspace: "1"; then the rest.
        t.type("12")
        t.keys("Left")
        t.type("3")
        t.keys("Home", "End", "BSpace")
        t.type(" 2 1")
        t.keys("Enter")
        rows = t.wait_for_text(CLOSING)
        self.assertEqual(rows[1], "1 2 1")
        self.assertEqual(rows[2], "Уравнение имеет два одинаковых корня Х1=X2=-1.00000000000000E+000")
        # A lone Esc is told from the start of a key sequence by a short pause after it.
        t.type("junk")
        t.wait_for(lambda rows: rows[4] == "junk", what="the typed junk")
        t.keys("Escape")
        t.wait_for(lambda rows: rows[4] == "", what="the line erased by Esc")
        t.keys("Enter")
        self.assertEqual(t.exit_code(), 0)
        self.assertEqual(t.screen()[3:5], [CLOSING, ""])

    def test_ctrl_c_ends_the_program_and_restores_the_terminal(self):
        t = self.tmux
        t.keys("C-c")
        self.assertEqual(t.exit_code(), 130)
        before, after = t.modes()
        self.assertEqual(after, before)


class PipedInputOnATerminal(unittest.TestCase):
    def test_numbers_from_a_pipe_are_not_echoed_and_the_program_does_not_wait(self):
        with TmuxSession("printf '1 -3 2\\n\\n' | " + PROGRAM) as t:
            self.assertEqual(t.exit_code(), 0)
            t.wait_for_rows(0, [PROMPT, HEADING, "x1=2.0000", "x2=1.0000", CLOSING, ""])
            before, after = t.modes()
            self.assertEqual(after, before)


if __name__ == "__main__":
    unittest.main()
