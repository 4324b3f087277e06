/* sdata.c with -G17. */
