/* sdata.c with -G0. */
