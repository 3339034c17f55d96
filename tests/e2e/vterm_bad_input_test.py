"""Bad input from the terminal, in libvterm: a sequence cut off, bytes that are no UTF-8, a
flood of a megabyte of keys and long control strings. Each is followed by a line of
numbers (and more lines while the program asks for them), and the program must end with
a verdict or a 106 report, with the terminal's modes as they were, within the deadline:
never hang."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from built_program import shell_command  # noqa: E402
from program_texts import CLOSING, PROMPT  # noqa: E402
from vterm_session import VtermSession  # noqa: E402

PROGRAM = shell_command("QUADRATIC", "build/quadratic")
NUMBERS = b"\r1 -3 2\r"

# The bytes, and the line the program reads from them when it ends with a verdict (None:
# a 106 report, or either).
CASES = [
    ("a CSI cut off", b"\x1b[1;", None),
    ("a CSI cut off inside a typed line", b"1 \x1b[2", None),
    ("bytes that are no UTF-8", b"\xff\xfe\xc3(\xe2\x82\xc0\xaf", None),
    ("a megabyte of keys", b"7" * (1 << 20), "7" * 254),
    ("a long OSC ended by ST", b"\x1b]0;" + b"x" * 100000 + b"\x1b\\" + b"4", "4"),
    ("a long DCS ended by ST", b"\x1bP" + b"q" * 100000 + b"\x1b\\" + b"4", "4"),
    ("an OSC never ended, then a flood", b"\x1b]0;" + b"y" * (1 << 16), None),
]


class BadInput(unittest.TestCase):
    def test_each_ends_with_a_verdict_or_a_report(self):
        for name, data, line in CASES:
            with self.subTest(name), VtermSession(PROGRAM, width=300, height=100) as t:
                t.wait_for_text(PROMPT)
                t.raw(data + NUMBERS)
                for _ in range(3):
                    rows = t.screen()
                    if any(CLOSING in r for r in rows) or os.path.exists(t.record.path("done")):
                        break
                    t.type("1 1 1")
                    t.keys("Enter")
                if line is not None:
                    self.assertEqual(rows[1:3], [line, "1 -3 2"])
                if any(CLOSING in r for r in rows):
                    t.keys("Enter")
                    self.assertEqual(t.exit_code(), 0)
                else:
                    self.assertIsNone(line)
                    self.assertEqual(t.exit_code(), 106, "\n".join(rows))
                    self.assertTrue(any(r.startswith("Runtime error 106 at $") for r in t.screen()))
                before, after = t.modes()
                self.assertEqual(after, before)


if __name__ == "__main__":
    unittest.main()
