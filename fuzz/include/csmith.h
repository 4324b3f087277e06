/* The run time that csmith's programs expect, written for the differential
   test: exact-width integer types up to 32 bits, the "safe" arithmetic
   wrappers, and a CRC-32 of every global that the program's main prints
   at the end.  Strict C89 and free of undefined behaviour, so that gcc at
   -O0 and -O2 and ansic must all print the same checksum.

   Each wrapper computes the operation when its result is defined and
   within the type, and otherwise returns its first operand unchanged. */
#ifndef CSMITH_RT_H
#define CSMITH_RT_H

int printf(const char *, ...);
int strcmp(const char *, const char *);

typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef short int16_t;
typedef unsigned short uint16_t;
typedef int int32_t;
typedef unsigned int uint32_t;

#define INT8_MIN (-128)
#define INT8_MAX 127
#define UINT8_MAX 255
#define INT16_MIN (-32767 - 1)
#define INT16_MAX 32767
#define UINT16_MAX 65535
#define INT32_MIN (-2147483647 - 1)
#define INT32_MAX 2147483647
#define UINT32_MAX 4294967295U

/* Signed wrappers of a type T with limits MIN and MAX; every operand is
   first widened to int (or is an int), so the tests below never overflow. */
#define SAFE_SIGNED(T, MIN, MAX)                                                   \
    static T safe_unary_minus_func_##T##_s(T a) { return a == MIN ? a : -a; }     \
    static T safe_add_func_##T##_s_s(T a, T b) {                                   \
        return (b > 0 && a > MAX - b) || (b < 0 && a < MIN - b) ? a : a + b;       \
    }                                                                              \
    static T safe_sub_func_##T##_s_s(T a, T b) {                                   \
        return (b < 0 && a > MAX + b) || (b > 0 && a < MIN + b) ? a : a - b;       \
    }                                                                              \
    static T safe_mul_func_##T##_s_s(T a, T b) {                                   \
        if (a == 0 || b == 0)                                                      \
            return 0;                                                              \
        if (a > 0 ? (b > 0 ? a > MAX / b : b < MIN / a)                            \
                  : (b > 0 ? a < MIN / b : a < MAX / b))                           \
            return a;                                                              \
        return a * b;                                                              \
    }                                                                              \
    static T safe_div_func_##T##_s_s(T a, T b) {                                   \
        return b == 0 || (a == MIN && b == -1) ? a : a / b;                        \
    }                                                                              \
    static T safe_mod_func_##T##_s_s(T a, T b) {                                   \
        return b == 0 || (a == MIN && b == -1) ? a : a % b;                        \
    }                                                                              \
    static T safe_lshift_func_##T##_s_s(T a, int n) {                              \
        return a < 0 || n < 0 || n >= 32 || a > (MAX >> n) ? a : a << n;           \
    }                                                                              \
    static T safe_lshift_func_##T##_s_u(T a, unsigned n) {                         \
        return a < 0 || n >= 32 || a > (MAX >> n) ? a : a << n;                    \
    }                                                                              \
    static T safe_rshift_func_##T##_s_s(T a, int n) {                              \
        return a < 0 || n < 0 || n >= 32 ? a : a >> n;                             \
    }                                                                              \
    static T safe_rshift_func_##T##_s_u(T a, unsigned n) {                         \
        return a < 0 || n >= 32 ? a : a >> n;                                      \
    }

/* Unsigned wrappers: arithmetic in unsigned int, which wraps, then
   truncated to T; shifts by 32 or more, or by a negative count, are
   refused. */
#define SAFE_UNSIGNED(T)                                                           \
    static T safe_unary_minus_func_##T##_u(T a) { return (T)(0u - a); }           \
    static T safe_add_func_##T##_u_u(T a, T b) { return (T)((unsigned)a + b); }   \
    static T safe_sub_func_##T##_u_u(T a, T b) { return (T)((unsigned)a - b); }   \
    static T safe_mul_func_##T##_u_u(T a, T b) { return (T)((unsigned)a * b); }   \
    static T safe_div_func_##T##_u_u(T a, T b) { return b == 0 ? a : (T)(a / b); } \
    static T safe_mod_func_##T##_u_u(T a, T b) { return b == 0 ? a : (T)(a % b); } \
    static T safe_lshift_func_##T##_u_s(T a, int n) {                              \
        return n < 0 || n >= 32 ? a : (T)((unsigned)a << n);                       \
    }                                                                              \
    static T safe_lshift_func_##T##_u_u(T a, unsigned n) {                         \
        return n >= 32 ? a : (T)((unsigned)a << n);                                \
    }                                                                              \
    static T safe_rshift_func_##T##_u_s(T a, int n) {                              \
        return n < 0 || n >= 32 ? a : (T)((unsigned)a >> n);                       \
    }                                                                              \
    static T safe_rshift_func_##T##_u_u(T a, unsigned n) {                         \
        return n >= 32 ? a : (T)((unsigned)a >> n);                                \
    }

SAFE_SIGNED(int8_t, INT8_MIN, INT8_MAX)
SAFE_SIGNED(int16_t, INT16_MIN, INT16_MAX)
SAFE_SIGNED(int32_t, INT32_MIN, INT32_MAX)
SAFE_UNSIGNED(uint8_t)
SAFE_UNSIGNED(uint16_t)
SAFE_UNSIGNED(uint32_t)

/* CRC-32 (the reflected polynomial 0xEDB88320) of the values handed to
   transparent_crc, four bytes each, low byte first. */
static uint32_t crc32_tab[256];
static uint32_t crc32_context = 0xFFFFFFFFUL;

static void crc32_gentab(void) {
    int i, j;
    for (i = 0; i < 256; i++) {
        uint32_t c = (uint32_t)i;
        for (j = 0; j < 8; j++)
            c = c & 1 ? (c >> 1) ^ 0xEDB88320UL : c >> 1;
        crc32_tab[i] = c;
    }
}

static void crc32_byte(uint8_t b) {
    crc32_context = (crc32_context >> 8) ^ crc32_tab[(crc32_context ^ b) & 0xFF];
}

static void transparent_crc(uint32_t value, char *name, int print) {
    int i;
    for (i = 0; i < 4; i++)
        crc32_byte((uint8_t)(value >> (8 * i)));
    if (print)
        printf("...checksum after hashing %s : %X\n", name, (unsigned)(crc32_context ^ 0xFFFFFFFFUL));
}

static void transparent_crc_bytes(char *p, int n, char *name, int print) {
    int i;
    for (i = 0; i < n; i++)
        crc32_byte((uint8_t)p[i]);
    if (print)
        printf("...checksum after hashing %s : %X\n", name, (unsigned)(crc32_context ^ 0xFFFFFFFFUL));
}

static void platform_main_begin(void) {}

static void platform_main_end(uint32_t crc, int print) {
    (void)print;
    printf("checksum = %X\n", (unsigned)crc);
}

#endif
