/* The input is data-osf.c, named on the command line: the same data with
   the metrics of symbolic/irix. */
