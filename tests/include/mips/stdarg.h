/* Variable arguments for the mips/irix back end: the callee stores the
   argument registers $4-$7 that follow its named parameters into the
   caller's outgoing area, so every argument lies in memory in a row, each
   at a multiple of 4 bytes, or of 8 for a double.  A va_list is a plain
   pointer to the next argument.

   glibc's headers ask only for __gnuc_va_list by defining __need___va_list
   first; everything else is for the program itself. */
#ifndef __ansic_gnuc_va_list_defined
#define __ansic_gnuc_va_list_defined
typedef char *__gnuc_va_list;
#endif

#ifdef __need___va_list
#undef __need___va_list
#else
#ifndef _STDARG_H
#define _STDARG_H

#ifndef _VA_LIST_DEFINED
#define _VA_LIST_DEFINED
typedef __gnuc_va_list va_list;
#endif

#define __va_slot(type) ((sizeof(type) + 3) & ~3)
/* An argument starts at a multiple of its type's alignment, and of 4 at
   least: a double, or a structure holding one, at a multiple of 8. */
#define __va_typealign(type) (sizeof(struct { char __c; type __t; }) - sizeof(type))
#define __va_align(type) (__va_typealign(type) > 4 ? __va_typealign(type) : 4)
#define __va_skip(ap, type) \
    ((ap) = (char *)(((unsigned long)(ap) + __va_align(type) - 1) & ~(__va_align(type) - 1)))
#define va_start(ap, last) ((void)((ap) = (char *)&(last) + __va_slot(last)))
#define va_arg(ap, type) \
    (__va_skip(ap, type), *(type *)(((ap) += __va_slot(type)) - __va_slot(type)))
/* va_end evaluates its argument once, for the side effects it may have. */
#define va_end(ap) ((void)(ap))
#define __va_copy(dest, src) ((void)((dest) = (src)))

#endif
#endif
