"""The Windows program under wine: in a terminal (tmux), where wine's console stands on the
terminal and the program draws into the console's cells and reads its key events; and with
standard input and output on pipes, where it reads and writes its standard handles.

QUADRATIC_EXE names quadratic.exe; WINEPREFIX a prepared wine prefix (tests/windows/run.sh
makes one in the build directory)."""
import os
import re
import shlex
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "e2e")]
from tmux_session import TmuxSession  # noqa: E402
from wine_server import WineServer  # noqa: E402
from program_texts import CLOSING, HEADING, PROMPT  # noqa: E402

PROGRAM = os.environ.get("QUADRATIC_EXE", "build-windows/quadratic.exe")
COMMAND = "wine " + shlex.quote(os.path.abspath(PROGRAM))

COMPLEX = "Уравнение имеет комплексные корни"
REPORT_FIRST_LINE = re.compile(r"Runtime error (\d+) at \$([0-9A-F]{8})")
ADDRESS_LINE = re.compile(r"  \$[0-9A-F]{8}")

# wine starts slowly, the first time in a run most of all.
START_TIMEOUT = 60.0
TIMEOUT = 20.0

# Home and End in the xterm forms that wine's console reads (tmux's own Home and End keys
# send ESC [ 1 ~ and ESC [ 4 ~, which it does not know).
HOME = "\x1b[H"
END = "\x1b[F"


SERVER = None


def setUpModule():
    global SERVER
    SERVER = WineServer(PROGRAM)


def tearDownModule():
    SERVER.stop()


def report_lines(rows, number):
    """Checks the report that starts at rows[0]: its first line, the same address again,
    the place in the entry point, then an empty line."""
    first = REPORT_FIRST_LINE.fullmatch(rows[0])
    if first is None or int(first.group(1)) != number:
        raise AssertionError("no report of error %d in %r" % (number, rows))
    expected_second = "  $" + first.group(2)
    if rows[1] != expected_second or not ADDRESS_LINE.fullmatch(rows[2]) or rows[3] != "":
        raise AssertionError("the report's address lines are wrong: %r" % (rows[:4],))


def wait_for_report(t, row):
    """The screen once the report that starts at the row has its last address line; the
    screen is read after the end, when the terminal may not yet show all of it."""
    return t.wait_for(lambda rows: ADDRESS_LINE.fullmatch(rows[row + 2]), TIMEOUT, "the report's last line")


class ConsoleRun(unittest.TestCase):
    """The program on wine's console in an 80 × 25 terminal."""

    def setUp(self):
        self.tmux = TmuxSession(COMMAND, width=80, height=25)
        self.addCleanup(self.tmux.close)
        self.tmux.wait_for_text(PROMPT, timeout=START_TIMEOUT)

    def test_the_whole_run_line_by_line(self):
        t = self.tmux
        # The window was cleared: the prompt stands in its top row, the cursor below it.
        t.wait_for_rows(0, [PROMPT] + [""] * 24, TIMEOUT)
        t.wait_for_cursor((0, 1), TIMEOUT)
        t.type("1 -3 2")
        t.wait_for(lambda rows: rows[1] == "1 -3 2", TIMEOUT, "the echo of the typed line")
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT, "1 -3 2", HEADING, "x1=2.0000", "x2=1.0000", CLOSING, ""], TIMEOUT)
        t.wait_for_cursor((0, 6), TIMEOUT)
        t.keys("Enter")
        self.assertEqual(t.exit_code(TIMEOUT), 0)
        # The window keeps its contents after the end.
        self.assertEqual(t.screen()[:6], [PROMPT, "1 -3 2", HEADING, "x1=2.0000", "x2=1.0000", CLOSING])

    def test_a_coefficient_that_is_no_number_stops_with_the_report(self):
        t = self.tmux
        t.type("1 x 2")
        t.keys("Enter")
        self.assertEqual(t.exit_code(TIMEOUT), 106)
        rows = wait_for_report(t, 2)
        self.assertEqual(rows[:2], [PROMPT, "1 x 2"])
        report_lines(rows[2:], 106)

    def test_editing_keys(self):
        t = self.tmux
        # Esc erases the typed text on the screen and in the line.
        t.type("x")
        t.wait_for(lambda rows: rows[1] == "x", TIMEOUT, "the typed x")
        t.keys("Escape")
        t.wait_for(lambda rows: rows[1] == "", TIMEOUT, "the line erased by Esc")
        t.wait_for_cursor((0, 1), TIMEOUT)
        # Backspace after Left does nothing; Home goes to the start, where the typed 1
        # replaces the 7; End goes back to the end, where Backspace takes the 9 away.
        t.type("7 -3 29")
        t.keys("Left", "BSpace")
        t.type(HOME)
        t.type("1")
        t.wait_for(lambda rows: rows[1] == "1 -3 29", TIMEOUT, "the 7 replaced by 1")
        t.wait_for_cursor((1, 1), TIMEOUT)
        t.type(END)
        t.keys("BSpace")
        t.wait_for(lambda rows: rows[1] == "1 -3 2", TIMEOUT, "the 9 taken away")
        t.wait_for_cursor((6, 1), TIMEOUT)
        t.keys("Enter")
        t.wait_for_rows(0, [PROMPT, "1 -3 2", HEADING, "x1=2.0000", "x2=1.0000", CLOSING], TIMEOUT)
        t.keys("Enter")
        self.assertEqual(t.exit_code(TIMEOUT), 0)

    def test_a_root_beyond_the_double_range_stops_with_error_205(self):
        t = self.tmux
        t.type("1e400 1 1")
        t.keys("Enter")
        self.assertEqual(t.exit_code(TIMEOUT), 205)
        report_lines(wait_for_report(t, 2)[2:], 205)


class ConsoleWithInputFromAPipe(unittest.TestCase):
    def test_the_numbers_come_from_the_pipe_without_echo_and_the_texts_reach_the_console(self):
        with TmuxSession("printf '1 -3 2\\r\\n\\r\\n' | " + COMMAND, width=80, height=25) as t:
            self.assertEqual(t.exit_code(START_TIMEOUT), 0)
            t.wait_for_rows(0, [PROMPT, HEADING, "x1=2.0000", "x2=1.0000", CLOSING, ""], TIMEOUT)


def run_piped(stdin: bytes):
    done = subprocess.run(["wine", PROGRAM], input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=START_TIMEOUT)
    return done.returncode, done.stdout.decode("utf-8").split("\r\n")


class RedirectedRun(unittest.TestCase):
    """Standard input and output on pipes: the file device reads the numbers, the texts go
    out in UTF-8, one per line, and nothing waits for a key."""

    def test_the_whole_run(self):
        code, lines = run_piped(b"1 -3 2\r\n\r\n")
        self.assertEqual(code, 0)
        self.assertEqual(lines, [PROMPT, HEADING, "x1=2.0000", "x2=1.0000", CLOSING, ""])

    def test_verdicts(self):
        for given, verdict in [("1 0 1", COMPLEX), ("0 2 -4", "Уравнение имеет один корень  Х= 2.00000000000000E+000")]:
            with self.subTest(input=given):
                code, lines = run_piped((given + "\n\n").encode())
                self.assertEqual(code, 0)
                self.assertEqual(lines, [PROMPT, verdict, CLOSING, ""])

    def test_end_of_input_before_the_closing_enter(self):
        code, lines = run_piped(b"1 -3 2")
        self.assertEqual(code, 0)
        self.assertEqual(lines[-2:], [CLOSING, ""])

    def test_output_that_cannot_be_written_stops_with_101(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            done = subprocess.run(["wine", PROGRAM], input=b"1 -3 2\n\n", stdout=write_end,
                                  stderr=subprocess.DEVNULL, timeout=START_TIMEOUT)
        finally:
            os.close(write_end)
        self.assertEqual(done.returncode, 101)

    def test_error_reports(self):
        for given, number in [("1 x 2", 106), ("1e400 1 1", 205)]:
            with self.subTest(input=given):
                code, lines = run_piped((given + "\n").encode())
                self.assertEqual(code, number)
                self.assertEqual(lines[0], PROMPT)
                report_lines(lines[1:], number)
                self.assertEqual(lines[5:], [""])


if __name__ == "__main__":
    unittest.main()
