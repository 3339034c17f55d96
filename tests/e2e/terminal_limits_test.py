"""The program at the limits of what a terminal may report or send, on a pseudo-terminal that
the test plays: every window size from 0 x 0 to 65535 x 65535, at the start, by a resize and
in a storm of them, ends in a verdict with the modes put back; a paste far longer than any
line is echoed as it is taken and runs in the same memory whatever its length."""
import os
import signal
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pty_session import PtySession  # noqa: E402

PROGRAM = os.environ.get("QUADRATIC", "build/quadratic")
PROMPT = "Введите коэффициенты А,B и С".encode()
CLOSING = "Нажмите ENTER".encode()
# Where a size is unknown the program takes 80 x 24; 0 x 0 is how a terminal says so.
SIZES = [(0, 0), (1, 1), (65535, 1), (1, 65535), (65535, 65535), (80, 24)]
# How a redraw begins.
CLEARED = b"\x1b[H\x1b[m\x1b[J"


def ends_in_a_verdict(test, p):
    """The numbers and both Enters, typed at once: the run ends with 0, the modes back."""
    p.type(b"1 -3 2\r\r")
    test.assertEqual(p.exit_code(timeout=60), 0, p.output()[-300:])
    test.assertEqual(p.modes_after(), p.modes_before)


class Sizes(unittest.TestCase):
    def test_every_size_at_the_start(self):
        for width, height in SIZES:
            with self.subTest(width=width, height=height), PtySession([PROGRAM], width, height) as p:
                p.wait_for_bytes(b"\x1b[c")
                ends_in_a_verdict(self, p)

    def test_every_size_by_a_resize(self):
        for width, height in SIZES:
            with self.subTest(width=width, height=height), PtySession([PROGRAM]) as p:
                p.wait_for_bytes(PROMPT)
                p.resize(width, height)
                ends_in_a_verdict(self, p)

    def test_a_storm_of_extreme_sizes(self):
        with PtySession([PROGRAM]) as p:
            p.wait_for_bytes(PROMPT)
            # Each round ends on the largest size, and the next begins once the program has
            # drawn afresh, so that the sizes it takes up are the extreme ones too.
            for _ in range(10):
                drawn = p.output().count(CLEARED)
                for size in SIZES + [(65535, 65535)]:
                    p.resize(*size)
                # Continued meanwhile, the program draws afresh as well.
                p.process.send_signal(signal.SIGCONT)
                p.wait_for_output(lambda shown: shown.count(CLEARED) > drawn, what="a redraw")
            ends_in_a_verdict(self, p)


def peak_memory_of_a_run(test, line):
    """Types the line and Enter after the prompt; the peak resident set of the program up to
    its closing prompt, in kilobytes (its own since it started, as the kernel counts it), and
    whether the echo showed while the line was still being typed."""
    # The address sanitizer keeps what is freed in a quarantine of its own, which is not the
    # program's memory.
    env = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=0"}
    with PtySession([PROGRAM], env=env) as p:
        p.wait_for_bytes(PROMPT)
        typist = threading.Thread(target=p.type, args=(line + b"\r",))
        typist.start()
        # The echo of the line's first bytes, on the row below the prompt.
        p.wait_for_bytes(line[:40], timeout=60)
        echoed_while_typing = typist.is_alive()
        typist.join()
        p.wait_for_bytes(CLOSING, timeout=60)
        with open("/proc/%d/status" % p.process.pid) as f:
            peak = next(int(row.split()[1]) for row in f if row.startswith("VmHWM:"))
        p.type(b"\r")
        test.assertEqual(p.exit_code(), 0)
        test.assertEqual(p.modes_after(), p.modes_before)
        return peak, echoed_while_typing


class Paste(unittest.TestCase):
    def test_a_flood_takes_no_more_memory_than_a_short_paste(self):
        # 1 1 1 is a verdict of complex roots; a line holds its first 254 bytes, and the rest
        # of it is read and dropped. Eight times the paste, and the memory stays (within a
        # few pages): it does not grow with the paste.
        short, _ = peak_memory_of_a_run(self, b"1 " * (1 << 19))
        flood, echoed_while_typing = peak_memory_of_a_run(self, b"1 " * (4 << 20))
        self.assertLessEqual(flood, short * 1.05, "peak resident set in KB: %d, of a paste an eighth as long %d"
                             % (flood, short))
        self.assertTrue(echoed_while_typing)


if __name__ == "__main__":
    unittest.main()
