"""Random sequences of keys on the program in libvterm: each starts the program at a random
size and takes random steps (typed characters: digits, signs, blanks, Cyrillic and
characters that code page 866 lacks; the editing keys; pastes; resizes from 1x1 to 300x100;
a stop by SIGTSTP and a SIGCONT), then Enter. The typed line is also worked out from the
keys by the line reader's table (below), and the same line given to the program through a
pipe gives the verdict. The screen must then show, in the rows that end at the cursor, the
typed line wrapped at the window's width, the verdict below it and the closing prompt, and
the program must end as the piped run did, with the terminal's modes as they were.

The one way the screen may differ from the line: Home, Left and Backspace (and so Esc and
Ctrl-Y, which erase with Backspace) in the leftmost column of a wrapped line move the edit
position but not the cursor to the row above. After such a key, until a resize draws the
line again, only the rows from the verdict on are compared. Enter writes the line's end
from the cursor's row, so that in the middle of a wrapped line the verdict covers the
rows below it: each line is ended with End, then Enter.

    VTERM_RANDOM_SEQUENCES=10000 VTERM_RANDOM_SEED=1 python3 tests/e2e/vterm_random_test.py

runs 10^4 sequences from seed 1 (the default is a few hundred); a failure names its seed,
and VTERM_RANDOM_ONLY=SEED runs that sequence alone, with its steps."""
import os
import random
import re
import shlex
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from built_program import command, shell_command  # noqa: E402
from program_texts import PROMPT  # noqa: E402
from vterm_session import VtermSession  # noqa: E402

PROGRAM = command("QUADRATIC", "build/quadratic")
# A job of its own, so that SIGTSTP stops it.
FOREGROUND = os.environ.get("VTERM_FOREGROUND") or os.path.abspath("build/tests/e2e/foreground")
JOB = "%s %s" % (shlex.quote(FOREGROUND), shell_command("QUADRATIC", "build/quadratic"))
SEQUENCES = int(os.environ.get("VTERM_RANDOM_SEQUENCES", "200"))
FIRST_SEED = int(os.environ.get("VTERM_RANDOM_SEED", "1"))
ONLY = os.environ.get("VTERM_RANDOM_ONLY")

TYPED = "0123456789" * 3 + "  -+.eE" + "АЖЯжхЁё" + "é€中☃"
EDITING = ["Home", "End", "Left", "Right", "BSpace", "Escape", "C-y"]
# The line reader keeps two bytes of its buffer for the line's end.
LINE_ROOM = 256 - 2
MORE = "1 1 1"


def typed_character(c):
    """The character as the line reader takes it: code page 866 holds it, or it is '?'."""
    try:
        c.encode("cp866")
        return c
    except UnicodeEncodeError:
        return "?"


class LineModel:
    """The line reader's table of keys: a typed character replaces the one at the edit
    position; Backspace erases only at the end; Esc and Ctrl-Y erase the line."""

    def __init__(self):
        self.line, self.pos = [], 0

    def type(self, c):
        if self.pos >= LINE_ROOM:
            return
        if self.pos < len(self.line):
            self.line[self.pos] = typed_character(c)
        else:
            self.line.append(typed_character(c))
        self.pos += 1

    def key(self, name):
        if name == "Home":
            self.pos = 0
        elif name == "End":
            self.pos = len(self.line)
        elif name == "Left":
            self.pos = max(self.pos - 1, 0)
        elif name == "Right":
            self.pos = min(self.pos + 1, len(self.line))
        elif name == "BSpace":
            if self.pos and self.pos == len(self.line):
                self.pos -= 1
                self.line.pop()
        else:
            self.line, self.pos = [], 0

    def leaves_the_cursor_behind(self, name, width):
        """The key may move the edit position back past a row's start (the rule above)."""
        if name in ("Left", "BSpace"):
            return self.pos > 0 and self.pos % width == 0 and (name == "Left" or self.pos == len(self.line))
        if name == "Home":
            return self.pos >= width
        if name in ("Escape", "C-y"):
            return len(self.line) >= width
        return False

    def text(self):
        return "".join(self.line)


def piped(text):
    """The program's output and exit code with text as its input through a pipe."""
    run = subprocess.run(PROGRAM, input=text.encode("utf-8"), stdout=subprocess.PIPE, timeout=30,
                         env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"))
    return run.stdout.decode("utf-8").split("\r\n"), run.returncode


def wrapped(lines, width, echoed=False):
    """The rows that the lines take in a window of that width, trailing blanks removed.
    The echo of a typed line wraps as soon as a character fills a row's last cell, so that
    its line end goes down from the row below; a written line wraps at its next byte."""
    rows = []
    for line in lines:
        rows += [line[i:i + width].rstrip() for i in range(0, len(line), width)] or [""]
        if echoed and line and len(line) % width == 0:
            rows.append("")
    return rows


def without_addresses(rows):
    return [re.sub(r"\$[0-9A-F]{8}", "$ADDRESS", r) for r in rows]


def random_size(rng):
    return rng.randint(1, 300), rng.randint(1, 100)


def random_steps(rng):
    steps = []
    for _ in range(rng.randint(0, 30)):
        kind = rng.choice(["type"] * 6 + ["key"] * 4 + ["paste", "resize", "resize", "stop"])
        if kind == "type":
            steps.append(("type", rng.choice(TYPED)))
        elif kind == "key":
            steps.append(("key", rng.choice(EDITING)))
        elif kind == "paste":
            steps.append(("paste", "".join(rng.choice(TYPED) for _ in range(rng.randint(2, 12)))))
        elif kind == "resize":
            steps.append(("resize", random_size(rng)))
        else:
            steps.append(("stop", None))
    return steps


def stopped(pid):
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0] == "T"


class Sequence:
    """One seeded sequence: its start, its steps and what they must show."""

    def __init__(self, seed):
        rng = random.Random(seed)
        self.seed = seed
        self.size = random_size(rng)
        self.steps = random_steps(rng)

    def describe(self):
        return "seed %d: start at %dx%d, steps %r" % (self.seed, self.size[0], self.size[1], self.steps)

    def run(self, test):
        width, height = self.size
        model = LineModel()
        behind = False
        t = VtermSession(JOB, width=width, height=height)
        try:
            program = t.program_pid(below=1)
            for kind, value in self.steps:
                if kind == "type":
                    t.type(value)
                    model.type(value)
                elif kind == "paste":
                    t.paste(value)
                    for c in value:
                        model.type(c)
                elif kind == "key":
                    behind = behind or model.leaves_the_cursor_behind(value, width)
                    t.keys(value)
                    model.key(value)
                elif kind == "resize":
                    if value != (width, height):
                        behind = False
                    width, height = value
                    t.resize(width, height)
                else:
                    os.kill(program, signal.SIGTSTP)
                    t.settle()
                    test.assertTrue(stopped(program), "the program stopped by SIGTSTP")
                    os.kill(program, signal.SIGCONT)
                # A lone Esc is told from the start of a sequence by what follows it.
                t.settle()
            # Enter writes its line end from the cursor's row, so that the verdict would
            # cover the rows of a wrapped line below it: the line is ended from its end.
            t.keys("End", "Enter")
            self.check(test, t, model.text(), behind, width, height)
        finally:
            t.close()

    def check(self, test, t, line, behind, width, height):
        output, code = piped(line + "\n" + MORE + "\n\n")
        # The program reads the next line when the typed one has fewer than three numbers
        # (a piped run that ends after the line reads zeros instead): then a line of words
        # in its place gives another run.
        typed = [line]
        if output != piped(line + "\nx x x\n\n")[0]:
            t.screen()
            t.type(MORE)
            t.keys("Enter")
            typed.append(MORE)
        test.assertEqual(output[0], PROMPT)
        verdict = output[1:]
        expected = wrapped(typed[1:] if behind else typed, width, echoed=True) + wrapped(verdict, width)
        column, row = t.cursor()
        test.assertEqual(column, 0)
        rows = t.screen()[:row + 1]
        if width == 1 and code:
            # A report is written as text, wrapped by the terminal; libvterm 0.3 scrolls a
            # 1-column screen one row too far after a character in its only column, so
            # there the blank rows are left out.
            rows, expected = [r for r in rows if r], [r for r in expected if r]
        shown = expected[-len(rows):]
        test.assertEqual(without_addresses(rows[len(rows) - len(shown):]), without_addresses(shown),
                         "the line %r at %dx%d%s" % (line, width, height, ", cursor left behind" if behind else ""))
        if code == 0:
            t.keys("Enter")
        test.assertEqual(t.exit_code(), code)
        before, after = t.modes()
        test.assertEqual(after, before)


class RandomSequences(unittest.TestCase):
    def test_the_screen_shows_the_line_that_is_read(self):
        seeds = [int(ONLY)] if ONLY else range(FIRST_SEED, FIRST_SEED + SEQUENCES)
        for seed in seeds:
            sequence = Sequence(seed)
            with self.subTest(sequence=sequence.describe()):
                sequence.run(self)


if __name__ == "__main__":
    unittest.main()
