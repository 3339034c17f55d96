"""The README's examples of a shell session: every indented block that starts with `$ COMMAND`
is run as it stands, with `build/` the folder of this build, and what it writes must be the
lines that follow the command in the block."""
import os
import re
import subprocess
import unittest

SOURCE = os.environ["QUADRATIC_SOURCE"]
BUILD = os.environ["QUADRATIC_BUILD"]


def examples():
    """(command, expected lines) for every `    $ ` block of README.md."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        text = f.read()
    found = []
    for block in re.findall(r"(?:^    \S.*\n)+", text, re.M):
        lines = [line[4:] for line in block.splitlines()]
        if lines[0].startswith("$ "):
            found.append((lines[0][2:], lines[1:]))
    return found


class Examples(unittest.TestCase):
    def test_every_shell_example_writes_what_the_readme_shows(self):
        cases = examples()
        self.assertTrue(cases, "the README has no shell example")
        for command, expected in cases:
            with self.subTest(command=command):
                here = re.sub(r"(?<![\w/.-])build/", BUILD + "/", command)
                done = subprocess.run(["sh", "-c", here], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, timeout=60, cwd=SOURCE)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout.decode().replace("\r\n", "\n").splitlines(), expected)


if __name__ == "__main__":
    unittest.main()
