/* Typedef names are repeated, redeclared as objects, completed later and hidden in inner scopes;
   the array lengths check sizes at compile time. */
typedef int T;
typedef int T;
typedef int T2;
T2 x;
int x;
typedef const struct s CS;
struct s { int a[3]; };
CS v;
/* CS was named before struct s had members, yet takes its completed size of three ints, 12 bytes. */
int cv[sizeof(v) == 12 && sizeof(CS) == 12 ? 1 : -1];
typedef int A[];
A a1 = {1, 2};
A a2 = {1, 2, 3};
/* Each initializer completes its own object, so A stays incomplete and a1 and a2 differ in length. */
int ca[sizeof a1 == 8 && sizeof a2 == 12 ? 1 : -1];
typedef char *P;
P p;
char *p;
void f(void)
{
    /* From here T names a variable, until the inner block makes it a type again. */
    short T;
    unsigned T2;
    T = 1;
    T2 = 2u;
    {
        typedef double T;
        typedef double T;
        T d;
        int cd[sizeof d == 8 ? 1 : -1];
    }
}
T after;
int after;
