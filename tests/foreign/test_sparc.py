#!/usr/bin/env python3
"""The sparc/sun and sparc/solaris rewrite, line by line."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from foreign import common, sparc  # noqa: E402


class SparcRewriteTest(unittest.TestCase):
    def test_lines_stay_and_the_note_follows(self):
        text = '.seg "text"\nsave %sp,-96,%sp\n'
        self.assertEqual(sparc.rewrite(text), text + common.STACK_NOTE + "\n")


if __name__ == "__main__":
    unittest.main()
