"""The whole program in a real xterm under Xvfb, with keys typed on the X keyboard: the
run, editing with Home, End and Left, Esc, a resize while a line is typed, and a KOI8-R
locale through luit."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from built_program import shell_command  # noqa: E402
from test_locales import locale_env  # noqa: E402
from xterm_session import XtermSession  # noqa: E402
from program_texts import CLOSING, HEADING, PROMPT, started  # noqa: E402

PROGRAM = shell_command("QUADRATIC", "build/quadratic")
DOUBLE_ROOT = "Уравнение имеет два одинаковых корня Х1=X2=-1.00000000000000E+000"


class WholeRunInXterm(unittest.TestCase):
    def start(self, **kwargs):
        return started(self, XtermSession(PROGRAM, **kwargs))

    def test_the_whole_run_with_editing_keys_and_esc(self):
        x = self.start()
        # A line erased with Esc, then "12", Left, "3": "13"; Home, End, Backspace: "1".
        x.type("99 99")
        x.wait_for(lambda rows: rows[1] == "99 99", what="the typed line")
        x.keys("Escape")
        x.wait_for(lambda rows: rows[1] == "", what="the erased line")
        x.type("12")
        x.keys("Left")
        x.type("3")
        x.keys("Home", "End", "BackSpace")
        x.type(" -3 2")
        x.keys("Return")
        rows = x.wait_for_text(CLOSING)
        self.assertEqual(rows[:6], [PROMPT, "1 -3 2", HEADING, "x1=2.0000", "x2=1.0000", CLOSING])
        x.keys("Return")
        self.assertEqual(x.exit_code(), 0)
        before, after = x.modes()
        self.assertEqual(after, before)

    def test_a_resize_while_a_line_is_typed(self):
        # Started at 40x10, 1 2 typed, then 80x24: the window is drawn afresh at the new
        # size and what is drawn afterwards uses the whole width, so the verdict's 66
        # characters stand on one row.
        x = self.start(width=40, height=10)
        x.type("1 2")
        x.wait_for(lambda rows: rows[1] == "1 2", what="the typed numbers")
        x.resize(80, 24)
        x.wait_for(lambda rows: rows[:3] == [PROMPT, "1 2", ""] and len(rows) >= 24,
                   what="the window drawn afresh at 80x24")
        x.type(" 1")
        x.keys("Return")
        rows = x.wait_for_text(CLOSING)
        self.assertEqual(rows[:4], [PROMPT, "1 2 1", DOUBLE_ROOT, CLOSING])
        x.keys("Return")
        self.assertEqual(x.exit_code(), 0)

    def test_koi8r_through_luit(self):
        # The program writes KOI8-R, luit turns it into what the UTF-8 xterm shows, and the
        # Cyrillic letter typed on the keyboard reaches the program as a letter: no number.
        x = self.start(env=locale_env("ru_RU.KOI8-R"), luit_encoding="KOI8-R")
        x.type("1 х 2")
        x.keys("Return")
        self.assertEqual(x.exit_code(), 106)
        # The terminal may show the report only after the program's end.
        rows = x.wait_for(lambda rows: len(rows) > 2 and rows[2].startswith("Runtime error"), what="the report")
        self.assertEqual(rows[:2], [PROMPT, "1 х 2"])
        self.assertRegex(rows[2], r"^Runtime error 106 at \$[0-9A-F]{8}$")


if __name__ == "__main__":
    unittest.main()
