/* Reuses typedef names and enumeration constants as variables and a function in one scope. */
typedef int T;
int T = 3;
enum { Z };
int Z = 4;
enum e { Y };
enum e Y;
typedef int F;
int F(void) { return 0; }
