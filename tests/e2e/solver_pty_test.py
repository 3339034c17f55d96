"""The program on a pseudo-terminal read raw: TERM=dumb gets no control sequence at all,
start-up asks the terminal nothing, line ends reach the terminal as CR LF, keys typed before
the program starts keep their meaning, and any bytes typed, with resizes and continuations
arriving meanwhile, end in a verdict or a report with the terminal's modes put back."""
import os
import random
import signal
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pty_session import PtySession  # noqa: E402

PROGRAM = os.environ.get("QUADRATIC", "build/quadratic")
PROMPT = "Введите коэффициенты А,B и С".encode()
CLOSING = "Нажмите ENTER".encode()


class Sequences(unittest.TestCase):
    def test_a_dumb_terminal_gets_no_control_sequence(self):
        for term in ["dumb", ""]:
            with self.subTest(term=term), PtySession([PROGRAM], env={"TERM": term}) as p:
                p.wait_for_bytes(PROMPT)
                # The terminal's own line editing and echo, as for redirected input.
                p.type(b"1 -3 2\n")
                p.wait_for_bytes(CLOSING)
                p.type(b"\n")
                self.assertEqual(p.exit_code(), 0)
                # The closing line and the echo of the last Enter, through the terminal's own
                # output processing, which stays as it was.
                shown = p.wait_for_output(lambda b: CLOSING in b and b.endswith(b"\n"), what="the whole run")
                self.assertNotIn(b"\x1b", shown)
                self.assertIn(b"x1=2.0000", shown)
                self.assertEqual(p.modes_after(), p.modes_before)

    def test_start_up_asks_the_terminal_nothing(self):
        # The terminal never answers anything; the prompt comes without a wait for it.
        with PtySession([PROGRAM]) as p:
            shown = p.wait_for_bytes(PROMPT)
            self.assertNotIn(b"\x1b[6n", shown)
            self.assertTrue(shown.startswith(b"\x1b="), shown)

    def test_keys_typed_before_the_start_keep_their_meaning(self):
        # A shell holds the program back until the keys are typed, as a slow start would:
        # the terminal's own modes (ICRNL) made an LF of each Enter. Both are Enter: the
        # verdict, then the closing wait, with nothing typed after the start.
        with tempfile.TemporaryDirectory() as folder:
            gate = os.path.join(folder, "gate")
            os.mkfifo(gate)
            with PtySession(["sh", "-c", 'read _ < "$0"; exec "$1"', gate, PROGRAM]) as p:
                p.type(b"1 -3 2\r\r")
                # Echoed: the terminal has taken them, in its modes of before the start.
                p.wait_for_bytes(b"1 -3 2\r\n\r\n")
                with open(gate, "w") as opened:
                    opened.write("\n")
                self.assertEqual(p.exit_code(), 0)
                shown = p.wait_for_bytes(CLOSING)
                self.assertIn(b"x1=2.0000", shown)

    def test_line_ends_reach_the_terminal_as_cr_lf(self):
        with PtySession([PROGRAM]) as p:
            p.wait_for_bytes(PROMPT)
            p.type(b"1 x 2\r")
            self.assertEqual(p.exit_code(), 106)
            shown = p.wait_for_bytes(b"Runtime error 106")
            shown = p.wait_for_output(lambda b: b.count(b"\r\n") >= 5, what="the report's lines")
            self.assertNotIn(b"\r\r\n", shown)
            self.assertNotIn(b"\n", shown.replace(b"\r\n", b""))
            self.assertEqual(p.modes_after(), p.modes_before)


def fuzz_bytes(rng):
    """Bytes a terminal may send, and worse: torn and overlong sequences, sequences with a
    hundred parameters, bytes invalid in UTF-8, pastes; never the interrupt or quit keys."""
    pieces = [
        b"\x1b", b"\x1b[", b"\x1bO", b"\x1b[1;", b"\x1b[[", b"\x1b\x1bOv", b"\x1b[" + b"1;" * 100 + b"A",
        b"\x1b[" + b"9" * 40 + b"~", b"\xd0", b"\xff\xfe", b"\xc0\xaf", b"\xed\xa0\x80", b"\xf0\x9f\x98\x80",
        b"\x1b[200~12\x1b[201~", b"\x7f", b"\x19", b"\x1a", b"\x13", b"\t", b"\x1b[H", b"\x1b[F", b"\x1b[D",
        b"\x1b[<0;10;5M", b"\x1b[?62c", b"1", b" ", b"-", b"e", b".", "ж".encode(),
    ]
    data = b"".join(rng.choice(pieces) for _ in range(rng.randint(5, 60)))
    return bytes(b for b in data if b not in (0x03, 0x1C))


class AnyBytes(unittest.TestCase):
    def test_any_bytes_end_in_a_verdict_or_a_report(self):
        rng = random.Random(12)
        for run in range(12):
            with self.subTest(run=run), PtySession([PROGRAM]) as p:
                p.wait_for_bytes(PROMPT)
                for _ in range(rng.randint(1, 6)):
                    p.type(fuzz_bytes(rng))
                    what = rng.choice(["resize", "continue", "none"])
                    if what == "resize":
                        p.resize(rng.randint(10, 120), rng.randint(3, 40))
                    elif what == "continue":
                        p.process.send_signal(signal.SIGCONT)
                    time.sleep(rng.random() * 0.02)
                # Whatever was typed, these end the run: a line of numbers, then Enters.
                p.type(b"\r1 -3 2\r\r\r\r")
                code = p.exit_code()
                self.assertIn(code, (0, 106), p.output()[-400:])
                self.assertEqual(p.modes_after(), p.modes_before)


if __name__ == "__main__":
    unittest.main()
