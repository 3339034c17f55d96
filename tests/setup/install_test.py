"""The program as it is installed: `cmake --install` into a prefix, the installed program run
through a pipe, its manual page rendered without a warning, and the Debian packages that
`cpack -G DEB` makes: their files and control fields, the stripped program's debugging
information found by its build-id, and lintian's verdict."""
import gzip
import os
import re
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
ADDR2LINE = os.environ["ADDR2LINE"]
LINTIAN = os.environ["LINTIAN"]

PROGRAM = os.path.join("bin", "quadratic")
MANUAL = os.path.join("share", "man", "man1", "quadratic.1.gz")
DOCS = os.path.join("share", "doc", "quadratic")
INSTALLED = [PROGRAM, MANUAL, os.path.join(DOCS, "copyright"), os.path.join(DOCS, "changelog.gz")]
OVERRIDES = os.path.join("share", "lintian", "overrides", "quadratic")
SESSION = ("Введите коэффициенты А,B и С\r\nКорни уравнения:\r\nx1=2.0000\r\nx2=1.0000\r\n"
           "Нажмите ENTER\r\n").encode()
SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "Line editing", "Redirected input and output",
            "EXIT STATUS", "ENVIRONMENT", "EXAMPLES", "COPYRIGHT", "NOTES"]
# lintian says this on standard error whenever it runs as root, as CI does.
AS_ROOT = "running with root privileges is not recommended!"


def run(*command, stdin=b""):
    return subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=300)


def files_under(root):
    return sorted(os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def source_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        return re.search(r"project\(quadratic VERSION ([0-9.]+)", f.read()).group(1)


def releases():
    """The versions of CHANGELOG.md's release headings, newest first."""
    with open(os.path.join(SOURCE, "CHANGELOG.md")) as f:
        return re.findall(r"^## ([^ ]+) \(\d{4}-\d\d-\d\d\)$", f.read(), re.M)


def check_installed(test, prefix):
    """The program, its manual page, licence and changelog as installed under prefix."""
    program = os.path.join(prefix, PROGRAM)
    test.assertTrue(os.access(program, os.X_OK), program)
    done = run(program, stdin=b"1 -3 2\n\n")
    test.assertEqual((done.returncode, done.stdout), (0, SESSION), done.stderr)
    test.assertEqual(gzip.decompress(read(os.path.join(prefix, MANUAL))),
                     read(os.path.join(SOURCE, "man", "quadratic.1")))
    test.assertEqual(read(os.path.join(prefix, DOCS, "copyright")), read(os.path.join(SOURCE, "LICENSE")))
    changelog = gzip.decompress(read(os.path.join(prefix, DOCS, "changelog.gz"))).decode()
    test.assertEqual(re.findall(r"^quadratic \(([^)]+)\) ", changelog, re.M), releases())
    test.assertEqual(releases()[0], source_version())


class Installed(unittest.TestCase):
    def test_install_puts_the_program_and_its_documents_under_the_prefix(self):
        with tempfile.TemporaryDirectory(prefix="install-test-") as prefix:
            done = run(CMAKE, "--install", BUILD, "--prefix", prefix)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(files_under(prefix), sorted(INSTALLED))
            check_installed(self, prefix)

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


class DebianPackages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="package-test-")
        work = cls.work.name
        cls.made = run(CPACK, "-G", "DEB", "-B", work, "--config", os.path.join(BUILD, "CPackConfig.cmake"))
        cls.architecture = run("dpkg", "--print-architecture").stdout.decode().strip()
        cls.packages = sorted(f for f in os.listdir(work) if f.endswith(".deb"))
        cls.roots = {}
        for package in cls.packages:
            root = os.path.join(work, package[:-len(".deb")])
            run(DPKG_DEB, "-x", os.path.join(work, package), root)
            cls.roots[package.split("_")[0]] = root

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def deb(self, name):
        return os.path.join(self.work.name, "%s_%s_%s.deb" % (name, source_version(), self.architecture))

    def field(self, name, field):
        return run(DPKG_DEB, "-f", self.deb(name), field).stdout.decode().strip()

    def test_cpack_makes_the_program_and_its_debug_symbols_packages(self):
        self.assertEqual(self.made.returncode, 0, self.made.stdout + self.made.stderr)
        self.assertEqual(self.packages, sorted(os.path.basename(self.deb(n)) for n in ["quadratic", "quadratic-dbgsym"]))

    def test_the_control_fields(self):
        fields = ["Package", "Version", "Architecture", "Section", "Priority", "Depends", "Pre-Depends",
                  "Recommends"]
        cases = [("quadratic", "math", ""), ("quadratic-dbgsym", "debug", "quadratic (= %s)" % source_version())]
        for name, section, depends in cases:
            with self.subTest(package=name):
                self.assertEqual({f: self.field(name, f) for f in fields},
                                 {"Package": name, "Version": source_version(), "Architecture": self.architecture,
                                  "Section": section, "Priority": "optional", "Depends": depends,
                                  "Pre-Depends": "", "Recommends": ""})
                self.assertRegex(self.field(name, "Maintainer"), r"^.+ <.+@.+[.].+>$")
                self.assertGreater(len(self.field(name, "Description").splitlines()), 1, "no extended description")
        self.assertEqual(self.field("quadratic", "Description").splitlines()[0],
                         "solve a quadratic equation typed at the console")

    def test_the_program_package_holds_the_installed_files_stripped_and_needs_no_other_package(self):
        root = self.roots["quadratic"]
        usr = os.path.join(root, "usr")
        self.assertEqual(files_under(root), sorted(os.path.join("usr", f) for f in INSTALLED + [OVERRIDES]))
        check_installed(self, usr)
        program = os.path.join(usr, PROGRAM)
        sections = run(READELF, "--section-headers", "--wide", program).stdout.decode()
        self.assertIn(".text", sections)
        for section in [".debug_info", ".debug_line", ".symtab"]:
            self.assertNotIn(section, sections)
        # Static: no program interpreter, so the package depends on nothing.
        headers = run(READELF, "--program-headers", program).stdout.decode()
        self.assertIn("LOAD", headers)
        self.assertNotIn("INTERP", headers)

    def test_the_debug_symbols_are_where_addr2line_looks_for_the_programs_build_id(self):
        program = os.path.join(self.roots["quadratic"], "usr", PROGRAM)
        notes = run(READELF, "--notes", program).stdout.decode()
        build_id = re.search(r"Build ID: ([0-9a-f]+)", notes).group(1)
        debug = os.path.join("usr", "lib", "debug", ".build-id", build_id[:2], build_id[2:] + ".debug")
        docs = os.path.join("usr", "share", "doc", "quadratic-dbgsym")
        root = self.roots["quadratic-dbgsym"]
        self.assertEqual(files_under(root), sorted([debug, os.path.join(docs, "copyright"),
                                                    os.path.join(docs, "changelog.gz")]))
        # The stripped program's report, turned into the function and the source line of the stop.
        report = run(program, stdin=b"1 x 2\n").stdout.decode()
        address = re.search(r"Runtime error 106 at \$([0-9A-F]{8})", report).group(1)
        lines = run(ADDR2LINE, "-i", "-f", "-e", os.path.join(root, debug), address).stdout.decode().splitlines()
        self.assertTrue(any(re.fullmatch(r".*solver/main_body[.]cpp:[0-9]+", line) for line in lines), lines)
        # The same functions and lines as the unstripped program of the build tells.
        built = run(ADDR2LINE, "-i", "-f", "-e", os.path.join(BUILD, "quadratic"), address).stdout.decode()
        self.assertEqual(lines, built.splitlines())

    def test_lintian_finds_nothing(self):
        done = run(LINTIAN, *[self.deb(n) for n in ["quadratic", "quadratic-dbgsym"]])
        said = [line for line in done.stderr.decode().splitlines() if line != AS_ROOT]
        self.assertEqual((done.returncode, done.stdout.decode(), said), (0, "", []))


if __name__ == "__main__":
    unittest.main()
