/* Declares a structure type listing an int and a char, with no object or function. */
struct t { int x; char x; };
