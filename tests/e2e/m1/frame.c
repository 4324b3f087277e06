/* Functions with varied parameters and locals, some of them needed after a call. */
int id(int x) { return x; }

long gl;
void take(int, int);
int ex(int p, int q, int r)
{
    int t;
    t = p + 1;
    gl = q;
    take(t, r);
    return t;
}

void nothing(void);
/* v must survive the call, since it is returned afterwards. */
int loc(void) { int v; v = 3; nothing(); return v; }

struct T3 { char x[3]; };
int params(char c, long l, double d, struct T3 t, int last) { return last; }
