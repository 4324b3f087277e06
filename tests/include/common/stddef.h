/* The common definitions for a strict C89 compiler, on every target: the
   types come from the predefined macros of the gcc that preprocesses.

   glibc's headers ask for single definitions by defining __need_size_t,
   __need_wchar_t, __need_wint_t, __need_ptrdiff_t or __need_NULL first;
   without any of them, everything the standard lists is defined. */
#if !defined(__need_size_t) && !defined(__need_wchar_t) && !defined(__need_wint_t) \
    && !defined(__need_ptrdiff_t) && !defined(__need_NULL)
#define __ansic_stddef_all
#define __need_size_t
#define __need_wchar_t
#define __need_ptrdiff_t
#define __need_NULL
#endif

#ifdef __need_size_t
#undef __need_size_t
#ifndef __ansic_size_t_defined
#define __ansic_size_t_defined
typedef __SIZE_TYPE__ size_t;
#endif
#endif

#ifdef __need_wchar_t
#undef __need_wchar_t
#ifndef __ansic_wchar_t_defined
#define __ansic_wchar_t_defined
typedef __WCHAR_TYPE__ wchar_t;
#endif
#endif

#ifdef __need_wint_t
#undef __need_wint_t
#ifndef __ansic_wint_t_defined
#define __ansic_wint_t_defined
typedef __WINT_TYPE__ wint_t;
#endif
#endif

#ifdef __need_ptrdiff_t
#undef __need_ptrdiff_t
#ifndef __ansic_ptrdiff_t_defined
#define __ansic_ptrdiff_t_defined
typedef __PTRDIFF_TYPE__ ptrdiff_t;
#endif
#endif

#ifdef __need_NULL
#undef __need_NULL
#undef NULL
#define NULL ((void *)0)
#endif

#ifdef __ansic_stddef_all
#undef __ansic_stddef_all
#ifndef offsetof
#define offsetof(type, member) ((size_t)&((type *)0)->member)
#endif
#endif
