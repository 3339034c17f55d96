"""The program in a terminal, one scenario a row: the steps a user takes and what the
screen, the exit status and the terminal's modes must show afterwards. Each row names the
capabilities of a driver it needs (terminal_drivers.py), the window's size it starts with
and what the terminal runs: the program, or an interactive shell that the row starts the
program from. Rows read the terminal only through the drivers' one interface."""
import os
import re
import shlex
import signal
from collections import namedtuple

from built_program import shell_command
from program_texts import CLOSING, HEADING, PROMPT
from run_record import wait_until
from terminal_answers import ASKING
from test_locales import locale_env

PROGRAM = shell_command("QUADRATIC", os.path.abspath("build/quadratic"))
SHELL = "PS1='$ ' bash --norc --noprofile -i"
ROOTS = [HEADING, "x1=2.0000", "x2=1.0000", CLOSING]
DOUBLE_ROOT = "Уравнение имеет два одинаковых корня Х1=X2=-1.00000000000000E+000"
COMPLEX_ROOTS = "Уравнение имеет комплексные корни"
REPORT = r"Runtime error 106 at \$([0-9A-F]{8})"

Row = namedtuple("Row", "name run needs size command env")
ROWS = []


def row(needs=(), size=(80, 24), command=PROGRAM, env=None):
    """Adds the function below as a row; env, if given, makes the environment of the run."""
    def add(run):
        ROWS.append(Row(run.__name__, run, frozenset(needs), size, command, env))
        return run
    return add


def shown(t, rows):
    return [t.shown(r) for r in rows]


def wait_for_line(t, row_number, text, what="the typed line"):
    t.wait_for(lambda rows: len(rows) > row_number and rows[row_number] == t.shown(text),
               what="%s: %r" % (what, text))


def file_written(t, path):
    """The file's bytes, once it is there."""
    def read():
        if not os.path.exists(path):
            return b""
        with open(path, "rb") as f:
            return f.read()
    return wait_until(read, bool, t.TIMEOUT, path, lambda: "\n".join(t.screen()))


def asked_from_the_shell(t, name):
    """What the terminal answers the questions of terminal_answers.py, asked from the shell."""
    path = t.record.path(name)
    t.type("%s %s" % (ASKING, shlex.quote(path)))
    t.keys("Enter")
    return file_written(t, path)


def ended(test, t, code):
    """The program ended with `code`, and the terminal is as it was before it."""
    test.assertEqual(t.exit_code(), code)
    before, after = t.modes()
    test.assertEqual(after, before)
    if "answers" in t.CAN:
        test.assertEqual(t.answers(), t.ANSWERS_AFTER)


@row()
def the_whole_run(t, test):
    if "cursor" in t.CAN:
        t.wait_for_cursor((0, 1))
    t.type("1 -3 2")
    t.keys("Enter")
    rows = t.wait_for_text(CLOSING)
    test.assertEqual(rows[:7], shown(t, [PROMPT, "1 -3 2"] + ROOTS + [""]))
    if "cursor" in t.CAN:
        t.wait_for_cursor((0, 6))
    t.keys("Enter")
    ended(test, t, 0)
    # The window's contents stay on the screen after the end.
    test.assertEqual(t.screen()[:6], shown(t, [PROMPT, "1 -3 2"] + ROOTS))


@row()
def three_numbers_on_three_lines(t, test):
    for number in ["2", "0", "-8"]:
        t.type(number)
        t.keys("Enter")
    rows = t.wait_for_text(CLOSING)
    test.assertEqual(rows[:8], shown(t, [PROMPT, "2", "0", "-8", HEADING, "x1=2.0000", "x2=-2.0000", CLOSING]))
    t.keys("Enter")
    ended(test, t, 0)


@row()
def the_editing_keys(t, test):
    # A line erased with Esc; then "12", Left, "3": "13"; Home, End, Backspace: "1".
    t.type("99 99")
    wait_for_line(t, 1, "99 99")
    t.keys("Escape")
    wait_for_line(t, 1, "", "the line erased by Esc")
    t.type("12")
    t.keys("Left")
    t.type("3")
    t.keys("Home", "End", "BSpace")
    t.type(" 2 1")
    t.keys("Enter")
    rows = t.wait_for_text(CLOSING)
    test.assertEqual(rows[1:4], shown(t, ["1 2 1", DOUBLE_ROOT, CLOSING]))
    t.keys("Enter")
    ended(test, t, 0)


@row()
def a_word_stops_with_106_below_the_last_line(t, test):
    t.type("1 x 2")
    t.keys("Enter")
    test.assertEqual(t.exit_code(), 106)
    # The terminal may show the report's end only after the program's end.
    rows = t.wait_for(lambda rows: len(rows) > 5 and re.fullmatch(r"  \$[0-9A-F]{8}", rows[4]), what="the report")
    test.assertEqual(rows[:2], shown(t, [PROMPT, "1 x 2"]))
    first = re.fullmatch(REPORT, rows[2])
    test.assertIsNotNone(first, rows)
    test.assertEqual(rows[3], "  $" + first.group(1))
    test.assertEqual(rows[5], "")
    ended(test, t, 106)


@row()
def ctrl_c_ends_with_130(t, test):
    t.type("1 2")
    wait_for_line(t, 1, "1 2")
    t.keys("C-c")
    ended(test, t, 130)


@row(needs={"resize"}, size=(40, 10))
def a_resize_while_a_line_is_typed(t, test):
    # Drawn afresh at the new size: what is drawn afterwards uses the whole width, so the
    # verdict's 66 characters stand on one row.
    t.type("1 2")
    wait_for_line(t, 1, "1 2")
    t.resize(80, 24)
    t.wait_for(lambda rows: rows[:3] == shown(t, [PROMPT, "1 2", ""]) and len(rows) == 24,
               what="the window drawn afresh at 80x24")
    t.type(" 1")
    t.keys("Enter")
    rows = t.wait_for_text(CLOSING)
    test.assertEqual(rows[:4], shown(t, [PROMPT, "1 2 1", DOUBLE_ROOT, CLOSING]))
    t.keys("Enter")
    ended(test, t, 0)


@row()
def a_cyrillic_line_in_utf_8(t, test):
    # A letter that code page 866 holds is echoed as itself, one it lacks as "?"; both are
    # edited as one character each.
    t.type("2 Жé")
    wait_for_line(t, 1, "2 Ж?")
    t.keys("BSpace", "BSpace")
    t.type("0 -8")
    t.keys("Enter")
    rows = t.wait_for_text(CLOSING)
    test.assertEqual(rows[1:5], shown(t, ["2 0 -8", HEADING, "x1=2.0000", "x2=-2.0000"]))
    t.keys("Enter")
    ended(test, t, 0)


@row(needs={"paste"})
def pasted_text_is_typed(t, test):
    t.type("1 2")
    wait_for_line(t, 1, "1 2")
    t.paste(" Яx")
    wait_for_line(t, 1, "1 2 Яx", "the pasted text")
    t.keys("Escape")
    wait_for_line(t, 1, "", "the line erased by Esc")
    t.paste("1 -3 2")
    t.keys("Enter")
    rows = t.wait_for_text(CLOSING)
    test.assertEqual(rows[1:6], shown(t, ["1 -3 2"] + ROOTS))
    t.keys("Enter")
    ended(test, t, 0)


@row(needs={"key-ups"})
def alt_with_keypad_digits_types_their_byte(t, test):
    # Esc, with the next key at once: the line is erased and the key typed.
    t.type("x")
    wait_for_line(t, 1, "x")
    t.keys("Escape", "9", delay=0)
    wait_for_line(t, 1, "9", "the line erased by Esc, then 9")
    # Alt + keypad 6, 5 types A, with Num Lock on and with it off.
    for on in [True, False]:
        t.num_lock(on)
        t.alt_keypad("65")
        wait_for_line(t, 1, "9A" if on else "9AA", "A from Alt + keypad 6, 5, Num Lock %s" % ("on" if on else "off"))
    # Home, then 1 over the 9; End, Left twice, " -" over AA; End, "3 ", and the last digit
    # as Alt + keypad 5, 0.
    t.keys("Home")
    t.type("1")
    wait_for_line(t, 1, "1AA", "1 typed over the 9 after Home")
    t.keys("End", "Left", "Left")
    t.type(" -")
    t.keys("End")
    t.type("3 ")
    wait_for_line(t, 1, "1 -3", "the line edited (its last blank not shown)")
    t.num_lock(True)
    t.alt_keypad("50")
    wait_for_line(t, 1, "1 -3 2", "2 from Alt + keypad 5, 0")
    t.keys("Enter")
    rows = t.wait_for_text(CLOSING)
    test.assertEqual(rows[:6], shown(t, [PROMPT, "1 -3 2"] + ROOTS))
    t.keys("KPEnter")
    ended(test, t, 0)


@row(needs={"raw"})
def alt_with_a_keypad_key_as_a_sequence_types_nothing(t, test):
    t.type("7")
    wait_for_line(t, 1, "7")
    # Alt with keypad 6, as terminals without whole key events send it: ESC before the
    # key's own sequence.
    t.raw(b"\x1b\x1bOv")
    t.type(" 1 2")
    t.keys("Enter")
    rows = t.wait_for_text(CLOSING)
    test.assertEqual(rows[1:3], shown(t, ["7 1 2", COMPLEX_ROOTS]))
    t.keys("Enter")
    ended(test, t, 0)


@row(command="printf '1 -3 2\\n\\n' | " + PROGRAM)
def piped_input_is_not_echoed_and_not_waited_for(t, test):
    test.assertEqual(t.exit_code(), 0)
    t.wait_for(lambda rows: rows[:6] == shown(t, [PROMPT] + ROOTS + [""]), what="the verdict")
    before, after = t.modes()
    test.assertEqual(after, before)


@row(needs={"luit"}, env=lambda: locale_env("ru_RU.KOI8-R"))
def a_koi8_r_locale_through_luit(t, test):
    # The program writes KOI8-R, luit turns it into what the UTF-8 terminal shows, and the
    # Cyrillic letter typed on the keyboard reaches the program as a letter: no number.
    t.type("1 х 2")
    t.keys("Enter")
    test.assertEqual(t.exit_code(), 106)
    # The terminal may show the report only after the program's end.
    rows = t.wait_for(lambda rows: len(rows) > 2 and rows[2].startswith("Runtime error"), what="the report")
    test.assertEqual(rows[:2], [PROMPT, "1 х 2"])
    test.assertRegex(rows[2], "^" + REPORT + "$")


@row(command=SHELL)
def stopped_from_the_shell_and_brought_back_with_fg(t, test):
    t.wait_for_text("$")
    pidfile = t.record.path("pid")
    t.type("sh -c %s" % shlex.quote("echo $$ > %s; exec %s" % (pidfile, PROGRAM)))
    t.keys("Enter")
    t.wait_for_text(PROMPT)
    t.type("9")
    wait_for_line(t, 1, "9")

    pid = int(file_written(t, pidfile))
    os.kill(pid, signal.SIGTSTP)
    t.wait_for_text("Stopped")
    if "answers" in t.CAN:
        test.assertEqual(asked_from_the_shell(t, "answers-stopped"), t.ANSWERS_AFTER)
    t.type("fg")
    t.keys("Enter")
    # Drawn afresh, its modes taken again: the typed 9 shows once and Esc erases it at once.
    t.wait_for(lambda rows: rows[:3] == shown(t, [PROMPT, "9", ""]), what="the window drawn afresh")
    t.keys("Escape")
    wait_for_line(t, 1, "", "the line erased by Esc")
    t.type("1 -3 2")
    t.keys("Enter")
    t.wait_for_text(CLOSING)
    t.keys("Enter")
    t.wait_for(lambda rows: "$" in rows[6:], what="the shell's prompt after the verdict")
    t.type("echo status=$?")
    t.keys("Enter")
    t.wait_for_text("status=0")
    if "answers" in t.CAN:
        test.assertEqual(asked_from_the_shell(t, "answers-after"), t.ANSWERS_AFTER)
