/* switch.c with -pic=0. */
