"""The program's text in the locale's character set, read as the bytes that reach a pipe
and a terminal: ru_RU.KOI8-R, ru_RU.CP1251, ru_RU.ISO-8859-5 and en_US.ISO-8859-1 made
for the test, C and POSIX as UTF-8. A character the set lacks shows as "?"; a letter typed
in the set reaches the program as that letter."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pty_session import PtySession  # noqa: E402
from test_locales import LOCALES, MULTIBYTE_LOCALES, codec, locale_env  # noqa: E402
from program_texts import CLOSING, HEADING, PROMPT  # noqa: E402

PROGRAM = os.environ.get("QUADRATIC", "build/quadratic")

# The sets, and a character of code page 866 that each can type and that is no number.
SETS = [(name, codec(name), "°" if name.startswith("en_US") else "х") for name in LOCALES] + [
    ("C", "utf-8", "х"), ("POSIX", "utf-8", "х"), ("C.UTF-8", "utf-8", "х")]


def plain_env(name):
    return {"LANG": name, "LC_ALL": name, "LC_CTYPE": name}


def env_of(name):
    return locale_env(name) if name in LOCALES or name in MULTIBYTE_LOCALES else plain_env(name)


def encoded(text, set_codec):
    return text.encode(set_codec, errors="replace")


class InAPipe(unittest.TestCase):
    def test_every_line_in_the_locales_set(self):
        for name, set_codec, _ in SETS:
            with self.subTest(locale=name):
                done = subprocess.run([PROGRAM], input=b"1 -3 2\n\n", stdout=subprocess.PIPE,
                                      env=dict(os.environ, **env_of(name)), timeout=20)
                self.assertEqual(done.returncode, 0)
                expected = b"".join(encoded(t, set_codec) + b"\r\n"
                                    for t in [PROMPT, HEADING, "x1=2.0000", "x2=1.0000", CLOSING])
                self.assertEqual(done.stdout, expected)


class OnATerminal(unittest.TestCase):
    def test_the_prompt_and_a_typed_letter_in_the_locales_set(self):
        for name, set_codec, letter in SETS:
            with self.subTest(locale=name):
                with PtySession([PROGRAM], env=env_of(name)) as p:
                    p.wait_for_bytes(encoded(PROMPT, set_codec))
                    p.type(b"1 " + encoded(letter, set_codec) + b" 2\r")
                    self.assertEqual(p.exit_code(), 106)
                    # The echo of the letter, in the set, then the report; and no C1 control
                    # where the set has none: every byte is a character of the set or part
                    # of a sequence.
                    p.wait_for_bytes(b"1 " + encoded(letter, set_codec) + b" 2")
                    shown = p.wait_for_bytes(b"Runtime error 106")
                    if set_codec in ("latin_1", "iso8859_5"):
                        self.assertFalse(any(0x80 <= b <= 0x9F for b in shown), shown)

    def test_a_latin1_terminal_shows_the_texts_as_question_marks(self):
        with PtySession([PROGRAM], env=locale_env("en_US.ISO-8859-1")) as p:
            p.wait_for_bytes(b"??????? ???????????? ?,B ? ?")
            p.type(b"1 -3 2\r")
            p.wait_for_bytes(b"????? ?????????:")
            p.type(b"\r")
            self.assertEqual(p.exit_code(), 0)

    def test_bytes_invalid_in_the_set_are_dropped(self):
        # CP1251 has no character at 0x98: it does not reach the line.
        with PtySession([PROGRAM], env=locale_env("ru_RU.CP1251")) as p:
            p.wait_for_bytes(encoded(PROMPT, "cp1251"))
            p.type(b"1\x98 -3 2\r\r")
            self.assertEqual(p.exit_code(), 0)
            p.wait_for_bytes(b"x1=2.0000")

    def test_a_character_the_code_page_lacks_is_a_question_mark(self):
        # Typed whole, in every set: a character that code page 866 lacks reaches the line as
        # "?", as on the Windows console, and none of its bytes is typed on its own (the trail
        # bytes of these sets are ASCII bytes). So the line is no number, as in a pipe.
        cases = [("ru_RU.KOI8-R", "÷"), ("zh_CN.GB18030", "😀"), ("zh_CN.GB18030", "☽"),
                 ("zh_TW.BIG5", "一"), ("ja_JP.SHIFT_JIS", "ア"), ("ja_JP.EUC-JP", "一"),
                 ("C.UTF-8", "中"), ("C.UTF-8", "😀")]
        for name, character in cases:
            with self.subTest(locale=name, character=character):
                with PtySession([PROGRAM], env=env_of(name)) as p:
                    p.wait_for_bytes(b",B ")  # of the prompt, ASCII in every set
                    p.type(b"1" + character.encode(codec_of(name)) + b" -3 2\r")
                    p.wait_for_bytes(b"1? -3 2")
                    self.assertEqual(p.exit_code(), 106)

    def test_a_letter_typed_in_a_set_of_several_bytes(self):
        for name in ("zh_CN.GB18030", "ja_JP.SHIFT_JIS", "ja_JP.EUC-JP"):
            with self.subTest(locale=name):
                with PtySession([PROGRAM], env=locale_env(name)) as p:
                    p.wait_for_bytes(encoded(PROMPT, codec(name)))
                    p.type(b"1 " + encoded("х", codec(name)) + b" 2\r")
                    self.assertEqual(p.exit_code(), 106)
                    p.wait_for_bytes(b"1 " + encoded("х", codec(name)) + b" 2")

    def test_marks_after_a_character_are_dropped(self):
        # A combining acute after each digit and a variation selector change how the digits
        # look, not what they are.
        with PtySession([PROGRAM], env=plain_env("C.UTF-8")) as p:
            p.wait_for_bytes(PROMPT.encode())
            p.type("1\u0301 -3\ufe0f 2\u0301\u0323\r\r".encode())
            self.assertEqual(p.exit_code(), 0)
            p.wait_for_bytes(b"x1=2.0000")


def codec_of(name):
    return codec(name) if name in LOCALES or name in MULTIBYTE_LOCALES else "utf-8"


if __name__ == "__main__":
    unittest.main()
