"""The clash checks on planted programs: an inline function and an ordinary one with one
linkage name, and two inline functions of one name with different bodies, are found; one
inline function that two files include is not a clash."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PLANTED = os.path.join(HERE, "planted")
CHECKER = os.path.join(HERE, "..", "..", "tools", "check_linkage_names.py")
COMPILER = os.environ.get("CXX_COMPILER", "c++")
ODR_FLAGS = os.environ.get("ODR_FLAGS", "").split()


def compiled(directory, *sources):
    """The sources compiled as a Debug build compiles them, each to its object."""
    objects = []
    for source in sources:
        obj = os.path.join(directory, source + ".o")
        subprocess.run([COMPILER, "-O0", "-g", "-c", os.path.join(PLANTED, source), "-o", obj],
                       check=True)
        objects.append(obj)
    return objects


def check(objects):
    done = subprocess.run([sys.executable, CHECKER, "--objects", *objects],
                          capture_output=True, text=True)
    return done.returncode, done.stdout


class SymbolCheck(unittest.TestCase):
    CASES = [
        # (planted files, exit status, what the report says)
        (("row_table.cpp", "descriptor_kind.cpp"), 1,
         ["KindOf(int) (_Z6KindOfi) has different definitions", "1 clash(es)"]),
        (("twice_sum.cpp", "twice_product.cpp"), 1,
         ["Twice(int) (_Z5Twicei) has different definitions", "1 clash(es)"]),
        # One inline definition compiled twice is no clash.
        (("half_sum.cpp", "half_product.cpp"), 0, ["0 clash(es)"]),
    ]

    def test_each_planted_pair(self):
        for sources, expected_status, expected_lines in self.CASES:
            with self.subTest(sources=sources), tempfile.TemporaryDirectory() as scratch:
                status, report = check(compiled(scratch, *sources))
                self.assertEqual(status, expected_status, report)
                for line in expected_lines:
                    self.assertIn(line, report)

    def test_an_archive_member_is_checked_like_an_object(self):
        with tempfile.TemporaryDirectory() as scratch:
            row_table, descriptor_kind = compiled(scratch, "row_table.cpp", "descriptor_kind.cpp")
            archive = os.path.join(scratch, "libkinds.a")
            subprocess.run(["ar", "qc", archive, descriptor_kind], check=True)
            status, report = check([row_table, archive])
        self.assertEqual(status, 1, report)
        self.assertIn("libkinds.a:descriptor_kind.cpp.o", report)


@unittest.skipUnless(ODR_FLAGS, "the link-time check is GCC's")
class LinkTimeCheck(unittest.TestCase):
    def link(self, *sources):
        with tempfile.TemporaryDirectory() as scratch:
            return subprocess.run(
                [COMPILER, "-O0", *ODR_FLAGS, *(os.path.join(PLANTED, s) for s in sources),
                 "-o", os.path.join(scratch, "planted")], capture_output=True, text=True)

    def test_a_return_type_that_differs_stops_the_link(self):
        done = self.link("row_table.cpp", "descriptor_kind.cpp", "kinds_main.cpp")
        self.assertNotEqual(done.returncode, 0)
        self.assertRegex(done.stderr, r".KindOf. violates the C\+\+ One Definition Rule")

    def test_one_inline_definition_compiled_twice_links(self):
        done = self.link("half_sum.cpp", "half_product.cpp", "halves_main.cpp")
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main()
