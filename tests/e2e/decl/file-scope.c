;
int x;
}
3;
int;
struct { int a; };
struct;
union;
const;
struct named;
union unamed;
enum known { K };
int y = 1;
int y = 2;
