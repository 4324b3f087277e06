/* The input is code.c, named on the command line: the same functions with
   the metrics of symbolic/osf. */
