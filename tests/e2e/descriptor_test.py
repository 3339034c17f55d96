"""The whole program on unusual descriptors: non-blocking standard input and output, a
file-size limit, and standard input that cannot be read. Each test waits for the state it
reads (output, the process asleep, its end), with a deadline."""
import os
import resource
import subprocess
import tempfile
import time
import unittest

from solver_pipe_test import CLOSING, HEADING, PROGRAM, PROMPT, REPORT_FIRST_LINE, lines

DEADLINE = 20
NUMBERS = b"1 -3 2\n\n"
VERDICT = lines(PROMPT, HEADING, "x1=2.0000", "x2=1.0000", CLOSING)


def wait_until(condition, what):
    end = time.monotonic() + DEADLINE
    while not condition():
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.01)


def state(process):
    """The process's scheduling state: R running, S asleep, Z ended."""
    with open(f"/proc/{process.pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0]


def wait_asleep_or_ended(process):
    """Waits until the process sleeps in a wait (or has ended, which the caller's checks
    then catch)."""
    wait_until(lambda: state(process) in ("S", "Z"), "the program to wait or end")


def read_exactly(fd, count):
    data = b""
    while len(data) < count:
        chunk = os.read(fd, count - len(data))
        if not chunk:
            break
        data += chunk
    return data


class NonBlockingDescriptors(unittest.TestCase):
    def test_input_that_arrives_late_is_waited_for(self):
        read_end, write_end = os.pipe()
        os.set_blocking(read_end, False)
        program = subprocess.Popen(PROGRAM, stdin=read_end, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        os.close(read_end)
        try:
            prompt = lines(PROMPT)
            self.assertEqual(read_exactly(program.stdout.fileno(), len(prompt)), prompt)
            # With nothing to read yet, the program must wait for its input.
            wait_asleep_or_ended(program)
            self.assertIsNone(program.poll(), "the program did not wait for its input")
            os.write(write_end, NUMBERS)
            os.close(write_end)
            write_end = None
            rest = program.stdout.read()
            self.assertEqual(program.wait(timeout=DEADLINE), 0)
            self.assertEqual(prompt + rest, VERDICT)
        finally:
            if write_end is not None:
                os.close(write_end)
            program.kill()
            program.wait()
            program.stdout.close()

    def test_output_into_a_full_pipe_is_written_once_drained(self):
        read_end, write_end = os.pipe()
        os.set_blocking(write_end, False)
        filled = 0
        for size in (4096, 1):
            try:
                while True:
                    filled += os.write(write_end, b"F" * size)
            except BlockingIOError:
                pass
        program = subprocess.Popen(PROGRAM, stdin=subprocess.PIPE, stdout=write_end,
                                   stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            program.stdin.write(NUMBERS)
            program.stdin.close()
            # The pipe is full: the program must wait until it can write.
            wait_asleep_or_ended(program)
            output = b""
            while chunk := os.read(read_end, 65536):
                output += chunk
            self.assertEqual(program.wait(timeout=DEADLINE), 0)
            self.assertEqual(output, b"F" * filled + VERDICT)
        finally:
            os.close(read_end)
            program.kill()
            program.wait()


class FileSizeLimit(unittest.TestCase):
    def test_a_write_past_the_limit_stops_with_101(self):
        for limit in (0, 50):
            with self.subTest(limit=limit), tempfile.TemporaryFile() as out:
                def limited():
                    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
                done = subprocess.run(PROGRAM, input=NUMBERS, stdout=out, stderr=subprocess.DEVNULL,
                                      preexec_fn=limited, timeout=DEADLINE)
                self.assertEqual(done.returncode, 101)
                out.seek(0)
                self.assertEqual(out.read(), VERDICT[:limit])


class UnreadableInput(unittest.TestCase):
    def test_the_read_error_is_the_one_reported(self):
        with tempfile.NamedTemporaryFile() as file:
            cases = [
                # EISDIR (21) is I/O result 21 + 131; EBADF (9) stays 9.
                ("a directory", lambda: os.open(".", os.O_RDONLY | os.O_DIRECTORY), 152),
                ("open only for writing", lambda: os.open(file.name, os.O_WRONLY), 9),
            ]
            for what, opened, number in cases:
                with self.subTest(input=what):
                    fd = opened()
                    try:
                        done = subprocess.run(PROGRAM, stdin=fd, stdout=subprocess.PIPE,
                                              stderr=subprocess.DEVNULL, timeout=DEADLINE)
                    finally:
                        os.close(fd)
                    self.assertEqual(done.returncode, number)
                    text = done.stdout.decode("utf-8")
                    head = PROMPT + "\r\n"
                    self.assertTrue(text.startswith(head), text)
                    report = REPORT_FIRST_LINE.match(text[len(head):])
                    self.assertIsNotNone(report, text)
                    self.assertEqual(int(report.group(1)), number)


class ClosedDescriptors(unittest.TestCase):
    def test_the_first_failure_stands(self):
        # The held prompt fails to be written (EBADF) before the read fails as well: the run
        # ends with the write's 101, as `quadratic <&- >&-` would.
        def closed():
            os.close(0)
            os.close(1)
        done = subprocess.run(PROGRAM, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, preexec_fn=closed, timeout=DEADLINE)
        self.assertEqual(done.returncode, 101)


if __name__ == "__main__":
    unittest.main()
