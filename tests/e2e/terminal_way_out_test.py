"""The terminal put back on every way out, on a pseudo-terminal that the test plays as a
terminal with the kitty keyboard protocol: every signal whose default action ends a process,
sent at each wait it can meet (the start, typing, the closing prompt, the drains of the
terminal's last answers at the exit and at a stop, a write to a terminal that has stopped
reading), ends the program by that signal with the modes, the keypad and the protocol's
flags as they were and nothing written after them; and Ctrl-C and Ctrl-\\ typed as protocol
keys signal the program's whole process group, as the terminal's own keys do."""
import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pty_session import PtySession  # noqa: E402
from run_record import wait_until  # noqa: E402

PROGRAM = os.environ.get("QUADRATIC", "build/quadratic")
PROMPT = "Введите коэффициенты А,B и С".encode()
CLOSING = "Нажмите ENTER".encode()
QUESTION = b"\x1b[?u\x1b[c"
FLAGS_ANSWER, DEVICE_ATTRIBUTES = b"\x1b[?0u", b"\x1b[?62;c"
PUSH, POP = b"\x1b[>31u", b"\x1b[<u\x1b[c"
KEYPAD_APPLICATION, KEYPAD_NORMAL = b"\x1b=", b"\x1b>"

# Every signal whose default action ends a process and that a program can catch; the
# processor faults sent by another process, as kill sends them, among them.
ENDING_SIGNALS = [
    signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2,
    signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU, signal.SIGPWR,
    signal.SIGSTKFLT, signal.SIGIO, signal.SIGABRT, signal.SIGTRAP, signal.SIGSYS, signal.SIGSEGV,
    signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGRTMIN, signal.SIGRTMAX,
]


def answered_as_kitty(p):
    """Answers the start's question as kitty does and waits for the protocol's push."""
    p.wait_for_bytes(QUESTION)
    p.type(FLAGS_ANSWER + DEVICE_ATTRIBUTES)
    p.wait_for_bytes(PUSH)
    p.wait_for_bytes(PROMPT)


def at_start(p):
    p.wait_for_bytes(QUESTION)


def typing(p):
    answered_as_kitty(p)
    p.type(b"1 -3")
    p.wait_for_bytes(b"1 -3")


def at_closing_prompt(p):
    answered_as_kitty(p)
    p.type(b"1 -3 2\r")
    p.wait_for_bytes(CLOSING)


def in_exit_drain(p):
    """After the last Enter the program pops the flags and waits for the answer that
    follows them, which never comes."""
    at_closing_prompt(p)
    p.type(b"\r")
    p.wait_for_bytes(POP)


def in_stop_drain(p):
    """Stopped, the program pops the flags and waits for their answer before it stops."""
    answered_as_kitty(p)
    p.process.send_signal(signal.SIGTSTP)
    p.wait_for_bytes(POP)


def in_blocked_write(p):
    """The terminal stops reading; the echo of the next key waits to be written for good."""
    answered_as_kitty(p)
    p.stop_reading()
    p.type(b"1")


# Each wait: how the session gets there, and whether the terminal reads what the program
# writes (its keypad and protocol then show in the output).
WAITS = [
    ("start", at_start, True),
    ("typing", typing, True),
    ("closing prompt", at_closing_prompt, True),
    ("exit drain", in_exit_drain, True),
    ("stop drain", in_stop_drain, True),
    ("blocked write", in_blocked_write, False),
]


class EndingSignals(unittest.TestCase):
    def test_every_ending_signal_at_every_wait_puts_the_terminal_back(self):
        for wait, reach, reading in WAITS:
            for number in ENDING_SIGNALS:
                name = signal.Signals(number).name
                with self.subTest(wait=wait, signal=name), PtySession([PROGRAM]) as p:
                    reach(p)
                    p.process.send_signal(number)
                    self.assertEqual(p.exit_code(), -number)
                    self.assertEqual(p.modes_after(), p.modes_before)
                    # A terminal that does not read cannot be told of its keypad and flags.
                    if reading:
                        shown = p.wait_for_bytes(KEYPAD_NORMAL)
                        self.assertEqual(shown.count(PUSH), shown.count(POP), shown[-200:])
                        # The keypad's mode is the last thing written: nothing lands after the cursor.
                        self.assertTrue(shown.endswith(KEYPAD_NORMAL), shown[-200:])
                        self.assertGreater(shown.rfind(KEYPAD_NORMAL), shown.rfind(KEYPAD_APPLICATION))


class InterruptKeys(unittest.TestCase):
    def test_interrupt_keys_as_protocol_keys_signal_the_whole_process_group(self):
        # The shell that runs the program in a loop is in its process group: its trap shows
        # that the group got the signal, as from the terminal's own keys.
        loop = ("trap 'echo group-signalled; exit 7' INT QUIT; for i in 1 2 3; do %s; done; "
                "echo after-the-loop" % PROGRAM)
        keys = [
            ("Ctrl-C as a protocol key", True, b"\x1b[99;5u"),
            ("Ctrl-\\ as a protocol key", True, b"\x1b[92;5u"),
            ("the terminal's Ctrl-C", False, b"\x03"),
            ("the terminal's Ctrl-\\", False, b"\x1c"),
        ]
        for name, protocol, key in keys:
            with self.subTest(key=name), PtySession(["bash", "-c", loop]) as p:
                if protocol:
                    answered_as_kitty(p)
                else:
                    p.wait_for_bytes(QUESTION)
                    p.type(DEVICE_ATTRIBUTES)
                    p.wait_for_bytes(PROMPT)
                p.type(key)
                self.assertEqual(p.exit_code(), 7)
                self.assertEqual(p.modes_after(), p.modes_before)
                shown = p.wait_for_bytes(b"group-signalled")
                self.assertEqual(shown.count(QUESTION), 1, shown[-300:])
                self.assertNotIn(b"after-the-loop", shown)
                self.assertEqual(shown.count(PUSH), shown.count(POP))


if __name__ == "__main__":
    unittest.main()
