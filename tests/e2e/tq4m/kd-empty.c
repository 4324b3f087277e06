/* Gives int a second name and defines no object or function. */
typedef int word;
