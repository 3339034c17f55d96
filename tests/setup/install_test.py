"""The program as it is installed: `cmake --install` into a prefix, the installed program run
through a pipe, its manual page rendered without a warning, and the Debian package that
`cpack -G DEB` makes, its files and control fields."""
import os
import subprocess
import tempfile
import unittest

SOURCE = os.environ["QUADRATIC_SOURCE"]
BUILD = os.environ["QUADRATIC_BUILD"]
CMAKE = os.environ["CMAKE_COMMAND"]
CPACK = os.environ["CPACK_COMMAND"]
GROFF = os.environ["GROFF"]
DPKG_DEB = os.environ["DPKG_DEB"]
READELF = os.environ["READELF"]

PROGRAM = os.path.join("bin", "quadratic")
MANUAL = os.path.join("share", "man", "man1", "quadratic.1")
SESSION = ("Введите коэффициенты А,B и С\r\nКорни уравнения:\r\nx1=2.0000\r\nx2=1.0000\r\n"
           "Нажмите ENTER\r\n").encode()
SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "Line editing", "Redirected input and output",
            "EXIT STATUS", "ENVIRONMENT", "EXAMPLES", "COPYRIGHT", "NOTES"]


def run(*command, stdin=b""):
    return subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=300)


def files_under(root):
    return sorted(os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs)


class Installed(unittest.TestCase):
    def check_program_and_manual(self, prefix):
        program = os.path.join(prefix, PROGRAM)
        self.assertTrue(os.access(program, os.X_OK), program)
        done = run(program, stdin=b"1 -3 2\n\n")
        self.assertEqual((done.returncode, done.stdout), (0, SESSION), done.stderr)
        with open(os.path.join(prefix, MANUAL), "rb") as installed, \
                open(os.path.join(SOURCE, "man", "quadratic.1"), "rb") as source:
            self.assertEqual(installed.read(), source.read())

    def test_install_puts_the_program_and_its_manual_page_under_the_prefix(self):
        with tempfile.TemporaryDirectory(prefix="install-test-") as prefix:
            done = run(CMAKE, "--install", BUILD, "--prefix", prefix)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(files_under(prefix), sorted([PROGRAM, MANUAL]))
            self.check_program_and_manual(prefix)

    def test_the_manual_page_renders_without_a_warning(self):
        page = os.path.join(SOURCE, "man", "quadratic.1")
        # The default device is a typesetter; man on a terminal uses utf8 or ascii.
        for device in [[], ["-Tutf8"], ["-Tascii"]]:
            with self.subTest(device=device):
                done = run(GROFF, "-man", "-ww", "-z", *device, page)
                self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
        text = run(GROFF, "-man", "-Tutf8", "-P-cbou", page).stdout.decode().splitlines()
        for heading in SECTIONS:
            self.assertIn(heading, [line.strip() for line in text])

    def test_the_debian_package_holds_the_installed_files_and_needs_no_other_package(self):
        with tempfile.TemporaryDirectory(prefix="package-test-") as work:
            done = run(CPACK, "-G", "DEB", "-B", work, "--config", os.path.join(BUILD, "CPackConfig.cmake"))
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            packages = [f for f in os.listdir(work) if f.endswith(".deb")]
            self.assertEqual(len(packages), 1, packages)
            deb = os.path.join(work, packages[0])
            architecture = run("dpkg", "--print-architecture").stdout.decode().strip()
            self.assertEqual(packages[0], "quadratic_1.0.0_%s.deb" % architecture)

            fields = {name: run(DPKG_DEB, "-f", deb, name).stdout.decode().strip()
                      for name in ["Package", "Version", "Architecture", "Section", "Priority",
                                   "Depends", "Pre-Depends", "Recommends"]}
            self.assertEqual(fields, {"Package": "quadratic", "Version": "1.0.0", "Architecture": architecture,
                                      "Section": "math", "Priority": "optional",
                                      "Depends": "", "Pre-Depends": "", "Recommends": ""})
            self.assertRegex(run(DPKG_DEB, "-f", deb, "Maintainer").stdout.decode(), r"^.+ <.+@.+>$")
            description = run(DPKG_DEB, "-f", deb, "Description").stdout.decode().splitlines()
            self.assertEqual(description[0], "solve a quadratic equation typed at the console")
            self.assertGreater(len(description), 1, "no extended description")

            root = os.path.join(work, "root")
            done = run(DPKG_DEB, "-x", deb, root)
            self.assertEqual(done.returncode, 0, done.stderr)
            usr = os.path.join(root, "usr")
            self.assertEqual(files_under(root), sorted(os.path.join("usr", f) for f in [PROGRAM, MANUAL]))
            self.check_program_and_manual(usr)
            # Static: no program interpreter, so the package depends on nothing.
            headers = run(READELF, "--program-headers", os.path.join(usr, PROGRAM)).stdout.decode()
            self.assertIn("LOAD", headers)
            self.assertNotIn("INTERP", headers)


if __name__ == "__main__":
    unittest.main()
