"""The system calls of a whole run with its input and output on pipes, counted with strace:
start-up and exit ask for each thing once, and the output goes out in one write. A count,
not a timing, so that it cannot grow unnoticed."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pty_session import PtySession  # noqa: E402

PROGRAM = os.environ.get("QUADRATIC", "build/quadratic")

# What the C library's own start-up of a static program makes, 14 calls, and the program's:
# the fault handlers' stack and four handlers, one mask for SIGPIPE and SIGXFSZ, the kinds of
# the three standard descriptors, one read, one write and the exit.
MOST_CALLS = 25


def counted_run(given: bytes):
    """The bytes written and {system call: count} of a run whose input is waiting in a pipe."""
    with tempfile.TemporaryDirectory() as folder:
        summary = os.path.join(folder, "summary")
        read_end, write_end = os.pipe()
        os.write(write_end, given)
        os.close(write_end)
        try:
            # No locale or terminal variables: the run does not depend on the caller's.
            done = subprocess.run([shutil.which("strace"), "-f", "-c", "-o", summary, PROGRAM],
                                  stdin=read_end, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  env={}, timeout=60)
        finally:
            os.close(read_end)
        return done, counts_in(summary)


def counts_in(summary):
    """{system call: count} from the summary that strace -c wrote."""
    counts = {}
    with open(summary, encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                counts[fields[-1]] = int(fields[3])
    return counts


def typed_session_calls(keys):
    """The system calls of a terminal session of 1 -3 2 with the keys typed first, each once
    its echo of the one before has come."""
    with tempfile.TemporaryDirectory() as folder:
        summary = os.path.join(folder, "summary")
        with PtySession([shutil.which("strace"), "-f", "-c", "-o", summary, PROGRAM]) as p:
            p.wait_for_bytes("Введите коэффициенты А,B и С".encode())
            for key in keys:
                shown = len(p.output())
                p.type(key)
                p.wait_for_output(lambda b, shown=shown: len(b) > shown, what="the key's echo")
            p.type(b"1 -3 2\r")
            p.wait_for_bytes("Нажмите ENTER".encode())
            p.type(b"\r")
            if p.exit_code() != 0:
                raise AssertionError(f"the session ended with {p.exit_code()}")
        return sum(counts_in(summary).values())


class SystemCalls(unittest.TestCase):
    def test_a_piped_run_makes_few_calls_and_writes_once(self):
        done, counts = counted_run(b"1 -3 2\n\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("x1=2.0000\r\nx2=1.0000\r\n".encode(), done.stdout)
        self.assertLessEqual(sum(counts.values()), MOST_CALLS, counts)
        self.assertEqual(counts.get("write"), 1, counts)
        # Each signal is set once, nothing is given back at exit, and no descriptor's kind
        # is asked twice.
        self.assertLessEqual(counts.get("rt_sigaction", 0), 4, counts)
        self.assertNotIn("ioctl", counts)
        self.assertLessEqual(counts.get("newfstatat", 0) + counts.get("fstat", 0), 3, counts)

    def test_input_that_ends_early_still_writes_once(self):
        # End of input is a read that returns nothing at once, not a wait: the held text is
        # not written out for it. C is read as 0 after the blank.
        done, counts = counted_run(b"1 -3 ")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("x1=3.0000\r\nx2=0.0000\r\n".encode(), done.stdout)
        self.assertEqual(counts.get("write"), 1, counts)

    def test_a_terminal_run_asks_each_descriptor_kind_once(self):
        with tempfile.TemporaryDirectory() as folder:
            summary = os.path.join(folder, "summary")
            with PtySession([shutil.which("strace"), "-f", "-c", "-o", summary, PROGRAM]) as p:
                p.wait_for_bytes("Введите коэффициенты А,B и С".encode())
                p.type(b"1 -3 2\r")
                p.wait_for_bytes("Нажмите ENTER".encode())
                p.type(b"\r")
                self.assertEqual(p.exit_code(), 0)
            calls = counts_in(summary)
        self.assertLessEqual(calls.get("newfstatat", 0) + calls.get("fstat", 0), 3, calls)

    def test_a_typed_key_costs_a_wait_a_read_and_a_write(self):
        # Two sessions that differ only in 40 keys typed one at a time (a digit, then
        # Backspace), each waited for on the screen: the difference is what the keys cost.
        keys = [b"7", b"\x7f"] * 20
        per_key = (typed_session_calls(keys) - typed_session_calls([])) / len(keys)
        self.assertLessEqual(per_key, 3.0)

    def test_an_error_report_follows_the_text_written_before_it(self):
        done, counts = counted_run(b"1 x 2\n\n")
        self.assertEqual(done.returncode, 106)
        self.assertTrue(done.stdout.startswith("Введите коэффициенты А,B и С\r\nRuntime error 106 at $".encode()),
                        done.stdout)
        self.assertLessEqual(counts.get("write", 0), 2, counts)


if __name__ == "__main__":
    unittest.main()
