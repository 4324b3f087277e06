/* The input is xref.c, named on the command line: with "-x" alone the
   cross-reference carries the first file-scope symbol and no positions. */
