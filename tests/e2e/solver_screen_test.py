"""The whole program in GNU screen: the run, the editing keys, the error report, the exit
code and the terminal's modes after the run."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from built_program import shell_command  # noqa: E402
from screen_session import ScreenSession, seen  # noqa: E402
from program_texts import CLOSING, HEADING, PROMPT, started  # noqa: E402

PROGRAM = shell_command("QUADRATIC", "build/quadratic")


class WholeRunInScreen(unittest.TestCase):
    def setUp(self):
        self.s = started(self, ScreenSession(PROGRAM))

    def test_the_whole_run(self):
        s = self.s
        s.type("1 -3 2")
        s.keys("Enter")
        rows = s.wait_for_text(CLOSING)
        self.assertEqual(rows[:6], [seen(r) for r in [PROMPT, "1 -3 2", HEADING, "x1=2.0000", "x2=1.0000", CLOSING]])
        s.keys("Enter")
        self.assertEqual(s.exit_code(), 0)
        before, after = s.modes()
        self.assertEqual(after, before)

    def test_editing_keys(self):
        s = self.s
        # "12", Left, "3": "13"; Home, End, Backspace: "1"; then " 2 1"; a double root.
        s.type("12")
        s.keys("Left")
        s.type("3")
        s.keys("Home", "End", "BSpace")
        s.type(" 2 1")
        s.keys("Enter")
        rows = s.wait_for_text(CLOSING)
        self.assertEqual(rows[1], "1 2 1")
        self.assertEqual(rows[2], seen("Уравнение имеет два одинаковых корня Х1=X2=-1.00000000000000E+000"))
        s.keys("Enter")
        self.assertEqual(s.exit_code(), 0)

    def test_a_word_among_the_numbers_stops_with_106(self):
        s = self.s
        s.type("1 x 2")
        s.keys("Enter")
        self.assertEqual(s.exit_code(), 106)
        # The report's last address line, then its empty line: the whole report is shown.
        rows = s.wait_for(lambda rows: len(rows) > 5 and rows[4].startswith("  $") and rows[5] == "",
                          what="the report")
        self.assertRegex(rows[2], r"^Runtime error 106 at \$[0-9A-F]{8}$")
        before, after = s.modes()
        self.assertEqual(after, before)

    def test_alt_with_a_keypad_key_types_nothing_and_erases_nothing(self):
        s = self.s
        s.type("7")
        # Alt with keypad 6, as terminals send it: ESC before the key's own sequence.
        s.type("\x1b\x1bOv")
        s.type(" 1 2")
        s.keys("Enter")
        rows = s.wait_for_text(CLOSING)
        self.assertEqual(rows[1], "7 1 2")
        self.assertEqual(rows[2], seen("Уравнение имеет комплексные корни"))
        s.keys("Enter")
        self.assertEqual(s.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
