"""The build's configure as a new user meets it: the program alone looks for no package of the
tests or benchmarks; a build that asks for them and lacks one stops at configure time naming
the Debian package; the README's test command installs every package the tests require."""
import os
import re
import subprocess
import tempfile
import unittest

SOURCE = os.environ["QUADRATIC_SOURCE"]
BUILD = os.environ["QUADRATIC_BUILD"]
CMAKE = os.environ["CMAKE_COMMAND"]
TOOLS = ["-G", os.environ["CMAKE_GENERATOR"], "-DCMAKE_MAKE_PROGRAM=" + os.environ["CMAKE_MAKE_PROGRAM"],
         "-DCMAKE_C_COMPILER=" + os.environ["CMAKE_C_COMPILER"],
         "-DCMAKE_CXX_COMPILER=" + os.environ["CMAKE_CXX_COMPILER"]]


def hide(*packages):
    return ["-DCMAKE_DISABLE_FIND_PACKAGE_%s=ON" % p for p in packages]


def configure(options):
    with tempfile.TemporaryDirectory(prefix="configure-test-") as build:
        done = subprocess.run([CMAKE, "-S", SOURCE, "-B", build, *TOOLS, *options],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=300)
        return done.returncode, done.stdout.decode("utf-8", "replace")


def installed_by(command):
    """The packages that a README command's apt-get install installs."""
    for step in command.split("&&"):
        words = step.split()
        if words[:2] == ["apt-get", "install"]:
            return {w for w in words[2:] if not w.startswith("-")}
    raise AssertionError("no apt-get install in: " + command)


def readme_command(name):
    return subprocess.run([os.path.join(SOURCE, ".ci", "readme-command"), name], check=True,
                          stdout=subprocess.PIPE, timeout=30).stdout.decode().strip()


class Configure(unittest.TestCase):
    def test_the_program_alone_needs_no_package_of_the_tests(self):
        code, output = configure(hide("GTest", "benchmark", "Python3"))
        self.assertEqual(code, 0, output)
        self.assertNotIn("Missing", output)

    def test_a_missing_package_stops_the_configure_naming_it(self):
        cases = [
            (["-DQUADRATIC_TESTS=ON"], ["GTest"], ["libgtest-dev"]),
            (["-DQUADRATIC_BENCH=ON"], ["benchmark"], ["libbenchmark-dev"]),
            (["-DQUADRATIC_TESTS=ON", "-DQUADRATIC_BENCH=ON"], ["GTest", "Python3", "benchmark"],
             ["libgtest-dev", "python3", "libbenchmark-dev"]),
        ]
        for options, hidden, packages in cases:
            with self.subTest(options=options, hidden=hidden):
                code, output = configure(options + hide(*hidden))
                self.assertNotEqual(code, 0, output)
                words = " ".join(output.split())
                for package in packages:
                    self.assertIn("install the Debian package %s " % package, words)
                line = re.search(r"apt-get install ([^\n]*)\n", output)
                self.assertIsNotNone(line, output)
                self.assertEqual(sorted(line.group(1).split()), sorted(packages), output)
                self.assertNotIn("Generating done", output)


class ReadmeCommands(unittest.TestCase):
    def test_the_program_command_installs_only_the_compiler_cmake_and_ninja(self):
        self.assertEqual(installed_by(readme_command("program")), {"g++", "cmake", "ninja-build"})

    def test_the_test_command_installs_every_package_the_tests_require(self):
        with open(os.path.join(BUILD, "required-packages.txt")) as f:
            required = set(f.read().split())
        self.assertIn("libgtest-dev", required)
        missing = (required | installed_by(readme_command("program"))) - installed_by(readme_command("tests"))
        self.assertEqual(missing, set(), "add them to the README's test command")


if __name__ == "__main__":
    unittest.main()
