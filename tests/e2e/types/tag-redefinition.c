/* Two structure declarations under the tag s, each with one int member. */
struct s { int a; };
struct s { int b; };
