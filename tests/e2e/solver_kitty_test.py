"""The whole program in a real kitty under Xvfb, with whole key events of kitty's keyboard
protocol: Esc erasing the line with the next key right after it, Alt with keypad digits
typing their byte (Num Lock on and off), Home, End and Left, the roots, a run-time
error, pasted text, Ctrl-C ending the program with 130; afterwards kitty's protocol flags back at 0, its cursor keys in
normal mode, nothing left over for the shell, and the terminal's modes as before."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from kitty_session import KittySession  # noqa: E402

PROGRAM = os.environ.get("QUADRATIC", "build/quadratic")
PROMPT = "Введите коэффициенты А,B и С"
HEADING = "Корни уравнения:"
CLOSING = "Нажмите ENTER"
# Protocol flags 0, cursor key mode reset, then the device attributes, and nothing else.
ANSWERS_AFTER = b"\x1b[?0u\x1b[?1;2$y\x1b[?62;c"


class WholeRunInKitty(unittest.TestCase):
    def start(self):
        k = KittySession(PROGRAM)
        self.addCleanup(k.close)
        k.wait_for_text(PROMPT)
        return k

    def line(self, k, text, what):
        k.wait_for(lambda rows: len(rows) > 1 and rows[1] == text, what=what + ": " + repr(text))

    def check_put_back(self, k):
        before, after = k.modes()
        self.assertEqual(after, before)
        self.assertEqual(k.answers(), ANSWERS_AFTER)

    def test_the_whole_run_with_alt_keypad_codes_esc_and_editing(self):
        k = self.start()
        # Esc, with the next key at once: the line is erased and the key typed.
        k.type("x")
        self.line(k, "x", "the typed letter")
        k.keys("Escape", "9", delay=0)
        self.line(k, "9", "the line erased by Esc, then 9")
        # Alt + keypad 6, 5 types A, with Num Lock on and with it off.
        k.num_lock(True)
        k.alt_keypad("65")
        self.line(k, "9A", "A from Alt + keypad 6, 5 with Num Lock on")
        k.num_lock(False)
        k.alt_keypad("65")
        self.line(k, "9AA", "A from Alt + keypad 6, 5 with Num Lock off")
        # Home, then 1 over the 9; End, Left twice, " -" over AA; End, "3 ", and the last
        # digit as Alt + keypad 5, 0.
        k.keys("Home")
        k.type("1")
        self.line(k, "1AA", "1 typed over the 9 after Home")
        k.keys("End", "Left", "Left")
        k.type(" -")
        k.keys("End")
        k.type("3 ")
        self.line(k, "1 -3", "the line edited (its last blank not shown)")
        k.num_lock(True)
        k.alt_keypad("50")
        self.line(k, "1 -3 2", "2 from Alt + keypad 5, 0")
        k.keys("Return")
        rows = k.wait_for_text(CLOSING)
        self.assertEqual(rows[:6], [PROMPT, "1 -3 2", HEADING, "x1=2.0000", "x2=1.0000", CLOSING])
        k.keys("KP_Enter")
        self.assertEqual(k.exit_code(), 0)
        self.check_put_back(k)

    def test_a_run_time_error_puts_the_terminal_back(self):
        k = self.start()
        k.type("1 x 2")
        k.keys("Return")
        self.assertEqual(k.exit_code(), 106)
        # The terminal may show the report only after the program's end.
        k.wait_for(lambda rows: any(r.startswith("Runtime error 106 at $") for r in rows), what="the report")
        self.check_put_back(k)

    def test_ctrl_c_ends_the_program_with_130(self):
        k = self.start()
        k.type("1 2")
        self.line(k, "1 2", "the typed numbers")
        k.paste(" Яx")
        self.line(k, "1 2 Яx", "the pasted text")
        k.keys("ctrl+c")
        self.assertEqual(k.exit_code(), 130)
        self.check_put_back(k)


if __name__ == "__main__":
    unittest.main()
