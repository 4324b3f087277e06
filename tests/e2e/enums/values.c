/* Enumerator values, explicit and implied, are checked by array lengths that turn to -1 when the
   condition is false. */
enum { A, B = 5, C };
int ca[A == 0 && B == 5 && C == 6 ? 1 : -1];
enum e { X } ev;
int ce[sizeof ev == 4 && sizeof(enum e) == 4 ? 1 : -1];
/* Counting restarts from each explicit value: T = -1 makes U 0, and 'a' is 97 in ASCII, so W is
   98. */
enum { R = 1, S, T = -1, U, V = 'a', W };
int cr[S == 2 && U == 0 && W == 98 ? 1 : -1];
enum { M = 2147483647, N };
int cn[N < 0 ? 1 : -1];
/* Earlier constants may be used: C is 6, so P is 12. */
enum { P = C * 2, Q = sizeof(int) };
int cp[P == 12 && Q == 4 ? 1 : -1];
enum color { RED, GREEN };
enum color paint;
enum color *pp;
int K = 3;
enum { K2 = K };
int ck[K2 == 0 ? 1 : -1];
void f(void)
{
    /* This A hides the outer one until f ends; the check after f sees 0 again. */
    enum { A = 7 };
    int cl[A == 7 ? 1 : -1];
    {
        enum { B = 9, B };
    }
}
int cg[A == 0 ? 1 : -1];
