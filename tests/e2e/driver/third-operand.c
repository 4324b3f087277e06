/* A minimal translation unit: one tentative definition, no functions. */
int x;
