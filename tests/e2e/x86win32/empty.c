/* Declares an external int and an external function and defines neither. */
extern int unused;
extern void never(void);
