"""The whole program with standard input and output on pipes: verdicts, roots, error
reports and exit codes, and end of input at every point."""
import os
import re
import select
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from built_program import command  # noqa: E402
from program_texts import CLOSING, HEADING, PROMPT  # noqa: E402

PROGRAM = command("QUADRATIC", "build/quadratic")

INFINITE = "Уравнение имеет бесконечное множество решений"
NO_SOLUTION = "Уравнение задано некорректно"
ONE_ROOT = "Уравнение имеет один корень  Х="
COMPLEX = "Уравнение имеет комплексные корни"
DOUBLE_ROOT = "Уравнение имеет два одинаковых корня Х1=X2="

REPORT_FIRST_LINE = re.compile(r"Runtime error (\d+) at \$([0-9A-F]{8})")


def run(stdin: bytes):
    """Runs the program; it must end by itself, whatever the input."""
    done = subprocess.run(PROGRAM, input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=20)
    return done.returncode, done.stdout


def lines(*texts):
    return "".join(t + "\r\n" for t in texts).encode("utf-8")


class Verdicts(unittest.TestCase):
    CASES = [
        # (input, verdict lines)
        ("0 0 0", [INFINITE]),
        ("-0 0 0", [INFINITE]),
        ("0 0 5", [NO_SOLUTION]),
        ("0 2 -4", [ONE_ROOT + " 2.00000000000000E+000"]),
        ("0 -2 -4", [ONE_ROOT + "-2.00000000000000E+000"]),
        ("1 0 1", [COMPLEX]),
        ("1 2 1", [DOUBLE_ROOT + "-1.00000000000000E+000"]),
        ("1 1 0.25", [DOUBLE_ROOT + "-5.00000000000000E-001"]),
        ("1 0 0", [DOUBLE_ROOT + "-0.00000000000000E+000"]),
        ("1 -3 2", [HEADING, "x1=2.0000", "x2=1.0000"]),
        ("2 0 -8", [HEADING, "x1=2.0000", "x2=-2.0000"]),
        ("-1 0 1", [HEADING, "x1=-1.0000", "x2=1.0000"]),
        ("-1 1 0", [HEADING, "x1=-0.0000", "x2=1.0000"]),
        ("1 -3 2.5e-1", [HEADING, "x1=2.9142", "x2=0.0858"]),
        # The discriminant is B·B - A·4·C in extended precision, rounded once when stored:
        # here B·B = 1 + 2^-29 + 2^-60 and A·4·C = 1 + 2^-29, or 1 and A·4·C = 1 - 2^-60,
        # so D = 2^-60, which rounding B·B or A·4·C to a double first would make 0.
        ("1 1.000000000931322574615478515625 0.2500000004656612873077392578125",
         [HEADING, "x1=-0.5000", "x2=-0.5000"]),
        ("1.000000000931322574615478515625 1 0.24999999976716935634613037109375",
         [HEADING, "x1=-0.5000", "x2=-0.5000"]),
        # The roots take the root of the stored D: (9E12 - √D)/2 cancels, and shows that D
        # lost its last bits to the double.
        ("1 -9e12 9e12", [HEADING, "x1=8999999999999.0000", "x2=0.9998"]),
        # A linear equation whose constant term is zero has the root -0/B.
        ("0 5 0", [ONE_ROOT + "-0.00000000000000E+000"]),
        ("0 -4 0", [ONE_ROOT + " 0.00000000000000E+000"]),
        # The linear and the double root are written from extended values, never stored as
        # doubles: they may pass the double range.
        ("0 1e-300 1e300", [ONE_ROOT + "-1.00000000000000E+600"]),
        ("5e-324 1.4551915228366852e-11 1.0715086071862673e301", [DOUBLE_ROOT + "-1.47267021607921E+312"]),
    ]

    def test_each_outcome_with_its_roots(self):
        for given, verdict in self.CASES:
            with self.subTest(input=given):
                code, out = run((given + "\n\n").encode())
                self.assertEqual(out, lines(PROMPT, *verdict, CLOSING))
                self.assertEqual(code, 0)

    def test_numbers_on_several_lines_and_after_empty_lines(self):
        for given in ["1\n-3\n2\n\n", "\n\n1 -3\n\n 2\n\n", "\t1\t-3   2\r\n\r\n", "1\r-3\r2\r\r"]:
            with self.subTest(input=given):
                code, out = run(given.encode())
                self.assertEqual(out, lines(PROMPT, HEADING, "x1=2.0000", "x2=1.0000", CLOSING))
                self.assertEqual(code, 0)

    def test_text_after_c_is_skipped(self):
        code, out = run(b"1 2 1 abc\n\n")
        self.assertEqual(out, lines(PROMPT, DOUBLE_ROOT + "-1.00000000000000E+000", CLOSING))
        self.assertEqual(code, 0)


class ErrorStops(unittest.TestCase):
    def assertReport(self, out, number, callers=1, prompt_lines=(PROMPT,)):
        text = out.decode("utf-8")
        head = "".join(t + "\r\n" for t in prompt_lines)
        self.assertTrue(text.startswith(head), text)
        report = text[len(head):].split("\r\n")
        first = REPORT_FIRST_LINE.fullmatch(report[0])
        self.assertIsNotNone(first, report)
        self.assertEqual(int(first.group(1)), number)
        self.assertEqual(report[1], "  $" + first.group(2))
        self.assertEqual(report[-2:], ["", ""])
        # The place of the error, then the return places of its callers up to the entry point,
        # the same on every processor and with either extended type.
        self.assertEqual(len(report[2:-2]), callers, report)
        for line in report[2:-2]:
            self.assertRegex(line, r"^  \$[0-9A-F]{8}$")

    def test_a_coefficient_that_is_no_number_stops_with_106(self):
        code, out = run(b"1 x 2\n\n")
        self.assertReport(out, 106)
        self.assertEqual(code, 106)

    def test_values_beyond_the_double_range_stop_with_205(self):
        for given in ["1e400 1 1", "1 1e400 1", "1e200 1 1e200", "0 1e200 1", "1e-300 1e300 1"]:
            with self.subTest(input=given):
                code, out = run((given + "\n\n").encode())
                self.assertReport(out, 205)
                self.assertEqual(code, 205)

    def test_a_number_too_large_for_the_reader_stops_with_205(self):
        code, out = run(b"1e5000 1 1\n\n")
        # Placed in ValReal, which returns into ReadReal, which returns into the main body.
        self.assertReport(out, 205, callers=3)
        self.assertEqual(code, 205)


class LostOutput(unittest.TestCase):
    def test_output_that_cannot_be_written_stops_with_101(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        with open(os.devnull, "wb") as err, open("/dev/full", "wb") as full:
            for out in (write_end, full):
                with self.subTest(output=out):
                    done = subprocess.run(PROGRAM, input=b"1 -3 2\n\n", stdout=out, stderr=err, timeout=20)
                    self.assertEqual(done.returncode, 101)
        os.close(write_end)


class HeldOutput(unittest.TestCase):
    """Output to a pipe is held back, and written before the program waits for input."""

    def read_until(self, stream, expected: bytes, seconds=20):
        got = b""
        while not got.endswith(expected):
            ready, _, _ = select.select([stream], [], [], seconds)
            self.assertTrue(ready, f"no {expected!r} within {seconds} s; got {got!r}")
            chunk = os.read(stream.fileno(), 4096)
            self.assertTrue(chunk, f"the output ended before {expected!r}; got {got!r}")
            got += chunk
        return got

    def test_the_prompt_comes_before_the_wait_for_the_numbers(self):
        with subprocess.Popen(PROGRAM, stdin=subprocess.PIPE, stdout=subprocess.PIPE) as program:
            try:
                self.assertEqual(self.read_until(program.stdout, lines(PROMPT)), lines(PROMPT))
                program.stdin.write(b"1 -3 2\n")
                program.stdin.flush()
                rest = self.read_until(program.stdout, lines(CLOSING))
                self.assertEqual(rest, lines(HEADING, "x1=2.0000", "x2=1.0000", CLOSING))
                program.stdin.write(b"\n")
                program.stdin.close()
                self.assertEqual(program.wait(timeout=20), 0)
            finally:
                program.kill()


class EndOfInput(unittest.TestCase):
    def test_the_program_ends_and_never_waits(self):
        for given, expected_code in [(b"", 106), (b"1", 106), (b"1 2", 106), (b"1 -3 2", 0),
                                     (b"1 -3 2\n", 0), (b"   ", 106),
                                     # Blanks before the end give the number 0 without an error.
                                     (b"1 2\n", 0)]:
            with self.subTest(input=given):
                code, _ = run(given)
                self.assertEqual(code, expected_code)

    def test_end_after_the_numbers_still_writes_the_verdict_and_closing_prompt(self):
        code, out = run(b"1 -3 2")
        self.assertEqual(out, lines(PROMPT, HEADING, "x1=2.0000", "x2=1.0000", CLOSING))
        self.assertEqual(code, 0)

    def test_arbitrary_bytes_end_in_a_verdict_or_a_report(self):
        for given in [b"\x00\xff\x1a", b"\x1a1 2 3", b"+-1 2 3\n", b"1" * 300, b"\xd0\x90 1 1\n",
                      b"1e 2 3", b"." * 1000]:
            with self.subTest(input=given):
                code, out = run(given)
                self.assertTrue(out.startswith(lines(PROMPT)))
                self.assertIn(code, (0, 106, 205))


if __name__ == "__main__":
    unittest.main()
