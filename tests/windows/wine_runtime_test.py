"""The Windows run-time under wine: processor faults through the unhandled-exception
filter, their run-time errors and reports, the walk along the frames, the SSE trial and the
floating-point modes. FAULT_PROBE_EXE names fault_probe.exe, a program on the run-time alone
whose main body plays the scenario named by its argument; WINEPREFIX a prepared prefix."""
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

PROBE = os.environ.get("FAULT_PROBE_EXE", "build-windows/fault_probe.exe")
TIMEOUT = 60.0

REPORT_FIRST_LINE = re.compile(r"Runtime error (\d+) at \$([0-9A-F]{8})")
ADDRESS_LINE = re.compile(r"  \$([0-9A-F]{8})")

SERVER = None


def setUpModule():
    global SERVER
    SERVER = WineServer(PROBE)


def tearDownModule():
    SERVER.stop()


def run_probe(scenario):
    done = subprocess.run(["wine", PROBE, scenario], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=TIMEOUT)
    return done.returncode, done.stdout.decode("ascii")


def parse_report(lines):
    """The error number, the address of the first line and those of the backtrace lines,
    from a report that ends with its empty line."""
    first = REPORT_FIRST_LINE.fullmatch(lines[0])
    if first is None or lines[-1] != "":
        raise AssertionError("not a report: %r" % (lines,))
    trace = []
    for line in lines[1:-1]:
        address = ADDRESS_LINE.fullmatch(line)
        if address is None:
            raise AssertionError("not a backtrace line: %r" % line)
        trace.append(address.group(1))
    return int(first.group(1)), first.group(2), trace


class Faults(unittest.TestCase):
    # (scenario, run-time error, backtrace lines after the fault's place)
    CASES = [
        ("null", 216, 2),
        ("intdivzero", 200, 2),
        ("x87divzero", 200, 2),
        ("x87zerobyzero", 207, 2),
        ("x87overflow", 205, 2),
        # hlt in a routine without a frame of its own: the trace goes on from its caller.
        ("privileged", 218, 1),
    ]

    def test_each_fault_stops_with_its_number_at_the_faulting_instruction(self):
        for scenario, number, callers in self.CASES:
            with self.subTest(scenario=scenario):
                code, out = run_probe(scenario)
                self.assertEqual(code, number)
                self.assertTrue(out.endswith("\r\n\r\n"), out)
                reported, address, trace = parse_report(out.split("\r\n")[:-1])
                self.assertEqual(reported, number)
                # The fault's place, then the callers up to the main body's return.
                self.assertEqual(trace[0], address)
                self.assertEqual(len(trace), 1 + callers, out)

    def test_stack_overflow_is_error_202(self):
        code, out = run_probe("stackoverflow")
        self.assertEqual(code, 202)
        reported, address, trace = parse_report(out.split("\r\n")[:-1])
        self.assertEqual(reported, 202)
        self.assertEqual(trace[0], address)

    def test_a_fault_in_the_frame_walk_ends_the_walk_and_the_report_goes_on(self):
        code, out = run_probe("brokenframe")
        self.assertEqual(code, 204)
        # The frame's return address shows where the frame chain itself gives it (i686, whose
        # records hold both); x64 finds it only with the caller's frame, which is unreadable.
        self.assertRegex(out, r"\ARuntime error 204 at \$00ABCDEF\r\n  \$00ABCDEF\r\n"
                              r"(  \$[0-9A-F]{8}\r\n)?\r\n\Z")

    def test_the_walk_follows_every_frame_into_a_pipe(self):
        code, out = run_probe("deep")
        self.assertEqual(code, 106)
        _, address, trace = parse_report(out.split("\r\n")[:-1])
        # The place, 41 activations of the recursion, its starter and the main body.
        self.assertEqual(len(trace), 1 + 41 + 1 + 1)
        self.assertEqual(len(set(trace[1:41])), 1, "every return into the recursion is one place")

    def test_the_walk_stops_after_nine_frames_on_the_console(self):
        with TmuxSession("wine %s deep" % shlex.quote(os.path.abspath(PROBE)), width=80, height=25) as t:
            self.assertEqual(t.exit_code(TIMEOUT), 106)
            # The place and nine frames: the screen may show the report's end only after the end.
            rows = t.wait_for(lambda rows: ADDRESS_LINE.fullmatch(rows[1 + 9]), TIMEOUT, "the tenth address")
            end = rows.index("")
            _, address, trace = parse_report(rows[:end + 1])
            self.assertEqual(len(trace), 1 + 9)


class ProcessorSettings(unittest.TestCase):
    def test_prefetches_are_told_by_their_bytes(self):
        # Behind prefixes, prefetchw, an ordinary load, an unreadable page.
        self.assertEqual(run_probe("prefetch"), (0, "1100"))

    def test_a_refused_sse_trial_resumes_after_the_instruction(self):
        self.assertEqual(run_probe("ssetrial"), (0, "trial refused"))

    def test_start_up_loads_the_control_word_and_mxcsr(self):
        code, out = run_probe("fpmodes")
        self.assertEqual(code, 0)
        found = re.fullmatch(r"cw=([0-9A-F]{4}) mxcsr=([0-9A-F]{4}) sse", out)
        self.assertIsNotNone(found, out)
        # Bit 6 of the control word is reserved; processors read it back as they like.
        self.assertEqual(int(found.group(1), 16) & ~0x40, 0x1332)
        self.assertEqual(found.group(2), "1900")


if __name__ == "__main__":
    unittest.main()
