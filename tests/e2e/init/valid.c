/* Initializes scalars, arrays, structures, unions and bit fields from constants, brace lists and
   strings, at file scope and locally. */
int a = 1, b[] = {1, 2, 3}, c[2][3] = {{1}, {2, 3}};
/* The bound 3 leaves no room for a terminator in u, while t is padded with zeros to 5. */
char s[] = "abc", t[5] = "abc", u[3] = "abc", v[] = {"x"}, w[] = {'a', 'b'};
unsigned short ws[] = L"wide", wt[] = {L"w"};
/* Unbraced values fill members in order, so 1, 2, 3, 4 make two points and {5, 6} the third. */
struct point { int x, y; } pt = {1, 2}, pts[] = {1, 2, 3, 4, {5, 6}};
union num { int i; double d; } n = {7};
struct bits { unsigned a:1, b:2; int c:5; } bf = {1, 3, -16};
struct nested { struct point p; char name[4]; int k; } ns = {{1, 2}, "abc", 3};
int *pa = &a, *pb = b + 1, *pc = &b[2];
char *ps = "literal";
double d = 1.0, e = 2;
float f = 1.5;
enum color { RED, GREEN } col = GREEN;
void (*fp)(void) = 0;
int z = sizeof(int) * 2;
static int si = 3;
const char *names[] = {"a", "b", 0};

int g(void)
{
	static int calls = 0;
	int loc[] = {1, 2};
	char msg[] = "hi";
	struct point q = {1, 2};
	return loc[0] + q.x + calls + msg[0] + si;
}
