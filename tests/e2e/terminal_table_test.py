"""Every scenario of the table (terminal_scenarios.py) in the terminal that the first
argument names (terminal_drivers.py):

    terminal_table_test.py DRIVER [unittest arguments]

A row that needs what the terminal lacks is skipped with the driver's reason."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from program_texts import PROMPT  # noqa: E402
from terminal_drivers import CAPABILITIES, driver  # noqa: E402
from terminal_scenarios import PROGRAM, ROWS  # noqa: E402


def table(terminal):
    def declared(self):
        self.assertLessEqual(terminal.CAN, CAPABILITIES.keys())
        self.assertEqual(terminal.CANNOT.keys(), CAPABILITIES.keys() - terminal.CAN)
        self.assertTrue(all(terminal.CANNOT.values()))

    def test(row):
        def run(self):
            lacking = sorted(row.needs - terminal.CAN)
            if lacking:
                self.skipTest("; ".join(terminal.CANNOT[c] for c in lacking))
            width, height = row.size
            t = terminal(row.command, width=width, height=height, env=row.env and row.env())
            self.addCleanup(t.close)
            if row.command == PROGRAM:
                t.wait_for_text(PROMPT)
            row.run(t, self)
        return run

    methods = {"test_" + r.name: test(r) for r in ROWS}
    methods["test_every_capability_it_lacks_says_why"] = declared
    return type(terminal.NAME, (unittest.TestCase,), methods)


if __name__ == "__main__":
    terminal = driver(sys.argv.pop(1))
    globals()[terminal.NAME] = table(terminal)
    unittest.main(verbosity=2)
