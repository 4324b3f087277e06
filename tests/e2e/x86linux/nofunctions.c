/* Declares an external int and a type alias and defines no function. */
extern int unused;
typedef int word;
