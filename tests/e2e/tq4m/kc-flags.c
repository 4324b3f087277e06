/* Holds a single type name and reserves no storage. */
typedef int word;
