#!/usr/bin/env python3
"""The mips/irix rewrite, line by line."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from foreign import common, mips  # noqa: E402

END = common.STACK_NOTE + "\n"


class MipsRewriteTest(unittest.TestCase):
    def test_pair_moves_become_two_moves_high_word_first(self):
        self.assertEqual(mips.rewrite("mfc1.d $6,$f12\nmtc1.d $4,$f2\n"),
                         "mfc1 $6,$f13\nmfc1 $7,$f12\nmtc1 $4,$f3\nmtc1 $5,$f2\n" + END)

    def test_far_symbol_offsets_go_through_3(self):
        self.assertEqual(mips.rewrite("l.d $f18,x+79200\nlb $2,a-2000000000($4)\n"
                                      "sw $24,buf+32768\n"),
                         "la $3,x+79200\nl.d $f18,0($3)\nla $3,a-2000000000($4)\nlb $2,0($3)\n"
                         "la $3,buf+32768\nsw $24,0($3)\n" + END)

    def test_near_offsets_and_frame_slots_stay(self):
        text = "lw $2,x+32767\nsw $4,a-32768($5)\nlw $24,-4+70000($sp)\nla $4,x+79200\n"
        self.assertEqual(mips.rewrite(text), text + END)

    def test_each_file_gets_its_own_number(self):
        self.assertEqual(mips.rewrite('.file 2,"a.c"\n.loc 2,3\n.file 2,"b.h"\n.loc 2,1\n'
                                      '.file 2,"a.c"\n.loc 2,4\n'),
                         '.file 1 "a.c"\n.loc 1 3\n.file 2 "b.h"\n.loc 2 1\n'
                         '.file 1 "a.c"\n.loc 1 4\n' + END)

    def test_a_line_record_without_a_file_is_dropped(self):
        self.assertEqual(mips.rewrite(".loc 2,17\nj $31\n"), "j $31\n" + END)

    def test_other_lines_stay(self):
        text = "mfc1 $2,$f0\nmov.d $f0,$f12\n.word 1,2\nlw $4,16($sp)\n"
        self.assertEqual(mips.rewrite(text), text + END)


if __name__ == "__main__":
    unittest.main()
