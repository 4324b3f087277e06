/* sdata.c with two -A: even a global uninitialized int is local common. */
