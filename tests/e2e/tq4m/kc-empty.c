/* Names a type without using it, so no data or code results. */
typedef int word;
