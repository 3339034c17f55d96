"""The whole program in a real kitty under Xvfb, with whole key events of kitty's keyboard
protocol: Esc erasing the line with the next key right after it, Alt with keypad digits
typing their byte (Num Lock on and off), Home, End and Left, the roots, a run-time error,
pasted text, Ctrl-C ending the program with 130. Afterwards kitty's protocol flags are back
at 0, its cursor keys in normal mode, nothing is left over for the shell, and the
terminal's modes are as before; the same while the program is stopped from an interactive
bash, with whole key events again after fg."""
import os
import shlex
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from kitty_session import ANSWERS, KittySession  # noqa: E402
from run_record import wait_until  # noqa: E402
from program_texts import CLOSING, HEADING, PROMPT, started  # noqa: E402

PROGRAM = os.path.abspath(os.environ.get("QUADRATIC", "build/quadratic"))
# Protocol flags 0, cursor key mode reset, then the device attributes, and nothing else.
ANSWERS_AFTER = b"\x1b[?0u\x1b[?1;2$y\x1b[?62;c"


class WholeRunInKitty(unittest.TestCase):
    def start(self):
        return started(self, KittySession(PROGRAM))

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



class JobControlInKitty(unittest.TestCase):
    """Stopped by SIGTSTP from an interactive bash: kitty has its flags back at 0 while the
    program is stopped, and after fg the program has whole key events again."""

    def setUp(self):
        self.k = KittySession("PS1='$ ' bash --norc --noprofile -i")
        self.addCleanup(self.k.close)
        self.k.wait_for_text("$")
        self.pidfile = self.k.record.path("pid")

    def read_file(self, path):
        def text():
            if not os.path.exists(path):
                return b""
            with open(path, "rb") as f:
                return f.read()
        return wait_until(text, bool, 20, path, lambda: "\n".join(self.k.screen()))

    def ask_kitty(self, name):
        """What kitty answers the questions of terminal_answers.py, asked from bash."""
        path = self.k.record.path(name)
        self.k.type("%s %s %s" % (shlex.quote(sys.executable), shlex.quote(ANSWERS), shlex.quote(path)))
        self.k.keys("Return")
        return self.read_file(path)

    def test_stopped_and_brought_back_with_fg(self):
        k = self.k
        start = "sh -c %s" % shlex.quote("echo $$ > %s; exec %s" % (self.pidfile, PROGRAM))
        k.type(start)
        k.keys("Return")
        k.wait_for_text(PROMPT)
        k.type("9")
        k.wait_for(lambda rows: "9" in rows, what="the typed 9")
        os.kill(int(self.read_file(self.pidfile)), signal.SIGTSTP)
        k.wait_for_text("Stopped")
        self.assertEqual(self.ask_kitty("answers-stopped"), ANSWERS_AFTER)
        k.type("fg")
        k.keys("Return")
        k.wait_for(lambda rows: rows[:2] == [PROMPT, "9"], what="the window drawn afresh")
        k.num_lock(True)
        k.alt_keypad("65")
        k.wait_for(lambda rows: rows[:2] == [PROMPT, "9A"], what="A from Alt + keypad 6, 5 after fg")
        k.keys("Escape")
        k.type("1 -3 2")
        k.keys("Return")
        k.wait_for_text(CLOSING)
        k.keys("Return")
        k.wait_for(lambda rows: "$" in rows[6:], what="the shell's prompt after the verdict")
        self.assertEqual(self.ask_kitty("answers-after"), ANSWERS_AFTER)


if __name__ == "__main__":
    unittest.main()
