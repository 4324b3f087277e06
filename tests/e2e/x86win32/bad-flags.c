/* Names an int that is defined elsewhere; no function or object is defined. */
extern int unused;
