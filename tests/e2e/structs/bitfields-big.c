/* Initializes bit fields of mixed widths, one beside a char member. */
struct { unsigned a:3, b:5; } s1 = {1, 2};
/* The zero-width field makes b start a new unit and takes no initializer. */
struct { int a:3; int :0; int b:2; } s2 = {3, 1};
struct { unsigned a:10, b:7; } s3 = {1, 127};
struct { unsigned a:3; char c; } s4 = {5, 'x'};
