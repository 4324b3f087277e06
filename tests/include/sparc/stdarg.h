/* Variable arguments for ansic's SPARC records.  A variadic function
   stores its argument registers beside the caller's stack words, so its
   arguments lie one after the other in words from the first named one:
   a va_list is a plain pointer to the next word.  A double takes two
   words at any word boundary.  A structure or union argument is passed as
   the address of a copy, so its word holds that address.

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

/* __typecode gives 9 for a structure type and 10 for a union type. */
#define __va_byaddress(type) (__typecode(type) == 9 || __typecode(type) == 10)
#define __va_slot(type) (__va_byaddress(type) ? 4 : (sizeof(type) + 3) & ~3)
#define va_start(ap, last) ((void)((ap) = (char *)&(last) + __va_slot(last)))
#define va_arg(ap, type) (*(type *)(__va_byaddress(type) \
    ? *(char **)(((ap) += 4) - 4) \
    : (((ap) += __va_slot(type)) - __va_slot(type))))
/* va_end evaluates its argument once, for the side effects it may have. */
#define va_end(ap) ((void)(ap))
#define __va_copy(dest, src) ((void)((dest) = (src)))

#endif
#endif
