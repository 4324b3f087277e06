/* Consists of one typedef, which defines no object or function. */
typedef int word;
