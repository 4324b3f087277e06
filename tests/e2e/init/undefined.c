/* Initializes objects of undefined structure types; a pointer needs no complete type. */
struct u s1 = {1};
union v u1 = {1, 2};
struct w *p = 0;
