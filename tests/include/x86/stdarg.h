/* Variable arguments for a strict C89 compiler on i386, where every
   argument sits on the stack in a slot of a multiple of four bytes, one
   after the other: a va_list is a plain pointer to the next slot.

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
#define va_start(ap, last) ((void)((ap) = (char *)&(last) + __va_slot(last)))
#define va_arg(ap, type) (*(type *)(((ap) += __va_slot(type)) - __va_slot(type)))
/* va_end evaluates its argument once, for the side effects it may have. */
#define va_end(ap) ((void)(ap))
#define __va_copy(dest, src) ((void)((dest) = (src)))

#endif
#endif
