/* Declares an int defined elsewhere and creates no storage or code. */
extern int unused;
