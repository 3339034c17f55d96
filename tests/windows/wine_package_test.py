"""The Windows packages under wine: the zip holds the program, the licence and the text on
running it, and its program gives the verdict; the installer, run silently, installs the same
files and an uninstaller and registers it, the installed program gives the verdict through a
pipe, and the uninstaller, run silently, removes them all. The installer is given its folder
(/D): where wine puts the default one depends on whether 32-bit wine is there too.

QUADRATIC_EXE names the built quadratic.exe, QUADRATIC_ZIP and QUADRATIC_INSTALLER the packages
beside it; WINEPREFIX a prepared wine prefix (tests/windows/run.sh makes one)."""
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..")
sys.path[:0] = [os.path.join(HERE, "..", "e2e")]
from program_texts import CLOSING, HEADING, PROMPT  # noqa: E402

PROGRAM = os.environ["QUADRATIC_EXE"]
ZIP = os.environ["QUADRATIC_ZIP"]
INSTALLER = os.environ["QUADRATIC_INSTALLER"]
PREFIX = os.environ["WINEPREFIX"]
# quadratic-VERSION-win64
PACKAGE = os.path.basename(ZIP)[:-len(".zip")]
ARCHITECTURE = PACKAGE.rsplit("-", 1)[1]
FILES = ["LICENSE.txt", "README.txt", "quadratic.exe"]
INSTALLED = os.path.join(PREFIX, "drive_c", "quadratic-test")
INSTALLED_ON_WINDOWS = "C:\\quadratic-test\\"
# The uninstaller's entry among the machine's programs, in wine's file of the machine's registry
# (a 32-bit installer writes it in the 32-bit programs' view).
UNINSTALL_KEY = re.compile(r"^\[Software\\\\(Wow6432Node\\\\)?Microsoft\\\\Windows\\\\CurrentVersion"
                           r"\\\\Uninstall\\\\quadratic\]", re.M | re.I)
SESSION = [PROMPT, HEADING, "x1=2.0000", "x2=1.0000", CLOSING, ""]
TIMEOUT = 120.0


def wine(*arguments, stdin=b""):
    done = subprocess.run(["wine", *arguments], input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=TIMEOUT)
    return done.returncode, done.stdout


def session_of(program):
    code, out = wine(program, stdin=b"1 -3 2\r\n\r\n")
    return code, out.decode("utf-8").split("\r\n")


def wait_for_wine_to_end():
    """Every process of the prefix gone and the registry written out: an NSIS uninstaller runs
    on as a copy of itself after the one started has ended."""
    subprocess.run(["wineserver", "-w"], timeout=TIMEOUT, check=True)


def registered():
    with open(os.path.join(PREFIX, "system.reg"), encoding="utf-8", errors="replace") as f:
        return UNINSTALL_KEY.search(f.read()) is not None


def read(path):
    with open(path, "rb") as f:
        return f.read()


def with_crlf(path):
    return read(path).replace(b"\n", b"\r\n")


class Zip(unittest.TestCase):
    def test_the_zip_holds_the_program_the_licence_and_the_text_in_one_folder(self):
        with zipfile.ZipFile(ZIP) as z:
            self.assertEqual(sorted(z.namelist()), [PACKAGE + "/" + f for f in FILES])
            self.assertEqual(z.read(PACKAGE + "/quadratic.exe"), read(PROGRAM))
            self.assertEqual(z.read(PACKAGE + "/LICENSE.txt"), with_crlf(os.path.join(SOURCE, "LICENSE")))
            text = z.read(PACKAGE + "/README.txt").decode("ascii")
        self.assertNotIn("@", text.replace("$", ""), "a setting left unreplaced")
        self.assertEqual(text.count("\n"), text.count("\r\n"))
        self.assertIn({"win64": "64-bit Windows", "win32": "32-bit Windows"}[ARCHITECTURE], text)
        self.assertIn("Runtime error", text)
        self.assertRegex(text, r"addr2line -i -f -e quadratic[.]exe [0-9A-F]{8}")

    def test_the_program_from_the_zip_gives_the_verdict_through_a_pipe(self):
        with tempfile.TemporaryDirectory(prefix="wine-zip-") as folder:
            with zipfile.ZipFile(ZIP) as z:
                z.extractall(folder)
            self.assertEqual(session_of(os.path.join(folder, PACKAGE, "quadratic.exe")), (0, SESSION))


class Installer(unittest.TestCase):
    def setUp(self):
        # A copy left by a run that stopped half-way goes first, as its own uninstaller takes it.
        if os.path.exists(INSTALLED):
            wine(INSTALLED_ON_WINDOWS + "Uninstall.exe", "/S")
            wait_for_wine_to_end()

    def test_it_installs_silently_runs_and_uninstalls_silently(self):
        self.assertFalse(os.path.exists(INSTALLED), "an earlier copy that its uninstaller left")
        self.assertEqual(wine(INSTALLER, "/S", "/D=" + INSTALLED_ON_WINDOWS.rstrip("\\"))[0], 0)
        wait_for_wine_to_end()
        self.assertEqual(sorted(os.listdir(INSTALLED)), sorted(FILES + ["Uninstall.exe"]))
        self.assertEqual(read(os.path.join(INSTALLED, "quadratic.exe")), read(PROGRAM))
        self.assertTrue(registered(), "no uninstall entry")
        self.assertEqual(session_of(INSTALLED_ON_WINDOWS + "quadratic.exe"), (0, SESSION))

        self.assertEqual(wine(INSTALLED_ON_WINDOWS + "Uninstall.exe", "/S")[0], 0)
        wait_for_wine_to_end()
        self.assertFalse(os.path.exists(INSTALLED))
        self.assertFalse(registered(), "the uninstall entry is left")


if __name__ == "__main__":
    unittest.main()
