/* stdarg.h for alpha/osf programs compiled by ansic.
 *
 * A variadic function homes its six argument registers in a save area at
 * the top of its frame: the integer registers in the upper 48 bytes, the
 * floating registers in the 48 bytes below them.  Stack arguments follow
 * the upper half, so that it and they form one list of 8-byte slots.  A
 * va_list holds the address of slot 0 of that list and the byte offset of
 * the next argument, as the C library's alpha va_list does, so a va_list
 * may be handed to vprintf and its kind.  A floating argument among the
 * first six slots is read 48 bytes below its slot.
 *
 * __firstarg is the function's first parameter and __typecode the type
 * operator of an expression or type, so the macros find slot 0 from the
 * first parameter's home, which lies in the lower half when it is
 * floating.
 *
 * The C library's headers ask for __gnuc_va_list alone by defining
 * __need___va_list first.
 */
#ifndef __ansic_gnuc_va_list_defined
#define __ansic_gnuc_va_list_defined
typedef struct {
    char *__base;
    int __offset;
} __gnuc_va_list;
#endif
#ifdef __need___va_list
#undef __need___va_list
#else
#ifndef _ANSIC_ALPHA_STDARG_H
#define _ANSIC_ALPHA_STDARG_H

#ifndef _VA_LIST_DEFINED
#define _VA_LIST_DEFINED
typedef __gnuc_va_list va_list;
#endif

#define __va_isfloat(x) (__typecode(x) == __typecode(double) || __typecode(x) == __typecode(float))
#define __va_slots(n) (((int)(n) + 7) & ~7)

#define va_start(ap, last) \
    ((ap).__base = (char *)&__firstarg + (__va_isfloat(__firstarg) ? 48 : 0), \
     (ap).__offset = (int)((char *)&(last) - (ap).__base), \
     (ap).__offset += ((ap).__offset < 0 ? 48 : 0) + __va_slots(sizeof(last)))

#define va_arg(ap, type) \
    (*(type *)((ap).__offset += __va_slots(sizeof(type)), \
               (ap).__base + (ap).__offset - __va_slots(sizeof(type)) - \
               (__va_isfloat(type) && (ap).__offset - __va_slots(sizeof(type)) < 48 ? 48 : 0)))

/* va_end evaluates its argument once, for the side effects it may have. */
#define va_end(ap) ((void)(ap))
#define __va_copy(dest, src) ((void)((dest) = (src)))

#endif
#endif
