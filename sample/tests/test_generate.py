#!/usr/bin/env python3
"""The committed tables are exactly what sample/generate.py writes."""

import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

SAMPLE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Generate(unittest.TestCase):
    def test_generator_reproduces_the_committed_tables(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(SAMPLE, "generate.py"), out], check=True)
            written = [os.path.relpath(os.path.join(d, f), out)
                       for d, _, files in os.walk(out) for f in files]
            self.assertGreater(len(written), 40)
            differ = [name for name in sorted(written)
                      if not filecmp.cmp(os.path.join(out, name), os.path.join(SAMPLE, name),
                                         shallow=False)]
            self.assertEqual(differ, [], "regenerate with python3 sample/generate.py")


if __name__ == "__main__":
    unittest.main()
