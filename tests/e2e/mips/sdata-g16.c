/* sdata.c with -G16. */
