/* A desk calculator: a scanner, a precedence-climbing parser over a token
   array, and an evaluator with variables and a few built-in functions. */

int printf(const char *, ...);
int sprintf(char *, const char *, ...);
double sqrt(double);

/* Operator kinds equal their character codes, which lets scan cast a character straight to a
   TokenKind. The first three kinds are 0, 1 and 2, below all of those codes. */
typedef enum {
    T_END, T_NUMBER, T_NAME, T_PLUS = '+', T_MINUS = '-', T_TIMES = '*',
    T_DIVIDE = '/', T_POWER = '^', T_LPAREN = '(', T_RPAREN = ')',
    T_ASSIGN = '=', T_COMMA = ','
} TokenKind;

/* number is set for T_NUMBER and name for T_NAME; for other kinds both keep whatever an earlier
   scan left in the slot. */
typedef struct {
    TokenKind kind;
    double number;
    char name[16];
} Token;

typedef double Builtin(double);
typedef struct {
    const char *name;
    Builtin *fn;
    unsigned arity : 2;
    unsigned pure : 1;
} Function;

struct variable {
    char name[16];
    double value;
    /* Zero from creation until run stores a result, so in "q = q + 1" a new q is still undefined
       while the right side is evaluated. */
    int set;
};

static Token tokens[128];
/* scan sets both; primary and expression then advance position as they consume tokens. */
static int ntokens, position;
static struct variable variables[32];
static int nvariables;
/* Counts over all lines and is not reset by run, since main turns the total into its exit status. */
static int errors;

static double square(double x) { return x * x; }
static double negate(double x) { return -x; }
/* The default argument promotions leave double alone, so this old-style function can still be
   called through a Builtin pointer. */
static double half(x) double x; { return x / 2; }

/* A row here makes a function callable by name. primary searches in order, reads name and fn, and
   passes exactly one argument. */
static const Function functions[] = {
    {"sqrt", sqrt, 1, 1},
    {"square", square, 1, 1},
    {"negate", negate, 1, 1},
    {"half", half, 1, 1},
};

static int is_digit(int c) { return c >= '0' && c <= '9'; }
static int is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

/* Reports and counts an error but does not stop anything; the caller decides whether to go on.
   detail must not be null, because its first character is tested, and an empty one drops the
   colon. */
static void fail(const char *message, const char *detail)
{
    errors++;
    printf("error: %s%s%s\n", message, detail[0] ? ": " : "", detail);
}

/* Splits text into tokens; returns the number made, or -1. */
int scan(const char *text)
{
    const char *p = text;
    ntokens = 0;
    while (*p != '\0') {
        Token *t = &tokens[ntokens];
        /* Holds back the last of the 128 slots for the end marker, so 127 tokens fit. The test
           comes before any write through t. */
        if (ntokens >= (int)(sizeof tokens / sizeof tokens[0]) - 1) {
            fail("expression too long", "");
            return -1;
        }
        if (*p == ' ' || *p == '\t') {
            p++;
            continue;
        }
        if (is_digit(*p) || *p == '.') {
            double value = 0, scale = 1;
            int seen_point = 0;
            /* For "12.5" value goes 1, 12, then scale becomes 0.1 and adds 0.5. A second point
               ends the number, so "1.2.3" scans as 1.2 followed by .3. */
            for (; is_digit(*p) || (*p == '.' && !seen_point); p++)
                if (*p == '.')
                    seen_point = 1;
                else if (seen_point)
                    value += (*p - '0') * (scale /= 10);
                else
                    value = value * 10 + (*p - '0');
            t->kind = T_NUMBER;
            t->number = value;
        } else if (is_letter(*p)) {
            int n = 0;
            /* Stops at 15 characters to leave room for the terminator; the rest of a longer name
               begins another token. */
            while ((is_letter(*p) || is_digit(*p)) && n < 15)
                t->name[n++] = *p++;
            t->name[n] = '\0';
            t->kind = T_NAME;
        } else {
            switch (*p) {
            case '+': case '-': case '*': case '/': case '^':
            case '(': case ')': case '=': case ',':
                t->kind = (TokenKind)*p++;
                break;
            default: {
                char bad[2];
                bad[0] = *p;
                bad[1] = '\0';
                fail("unexpected character", bad);
                return -1;
            }
            }
        }
        ntokens++;
    }
    /* The end marker sits just past the counted tokens, so a blank line returns 0. */
    tokens[ntokens].kind = T_END;
    position = 0;
    return ntokens;
}

/* Tests equality only. The loop stops at the first difference or at the end of a, so "ab" against
   "abc" compares the terminator with 'c' and gives 0. */
static int same(const char *a, const char *b)
{
    while (*a != '\0' && *a == *b)
        a++, b++;
    return *a == *b;
}

/* Finds a variable by name, or appends one with set cleared when create is nonzero. Null means the
   name is unknown and create is zero, or all 32 slots are in use. */
static struct variable *variable(const char *name, int create)
{
    int i;
    for (i = 0; i < nvariables; i++)
        if (same(variables[i].name, name))
            return &variables[i];
    if (!create || nvariables == 32)
        return 0;
    /* Needs no bound of its own, because scan limits a name to 15 characters plus the terminator. */
    for (i = 0; name[i] != '\0'; i++)
        variables[nvariables].name[i] = name[i];
    variables[nvariables].name[i] = '\0';
    variables[nvariables].set = 0;
    return &variables[nvariables++];
}

/* Higher values bind tighter. Zero marks a token that is not a binary operator and ends the loop
   in expression. */
static int precedence(TokenKind kind)
{
    switch (kind) {
    case T_PLUS:
    case T_MINUS:
        return 1;
    case T_TIMES:
    case T_DIVIDE:
        return 2;
    case T_POWER:
        return 3;
    default:
        break;
    }
    return 0;
}

/* Multiplies by x as many times as the size of n, then inverts for a negative n: power(2, -3)
   reaches 8 and returns 0.125. With n zero the result is 1 for any x. */
static double power(double x, int n)
{
    double r = 1;
    int negative = n < 0;
    if (negative)
        n = -n;
    while (n-- > 0)
        r *= x;
    return negative ? 1 / r : r;
}

static double expression(int min);

static double primary(void)
{
    /* The token is consumed at once, so tokens[position] below means the one after t. */
    Token *t = &tokens[position++];
    double v;
    switch (t->kind) {
    case T_NUMBER:
        return t->number;
    case T_MINUS:
        /* Takes just one primary, so the minus binds tighter than any binary operator: -2 ^ 2 is
           4. */
        return -primary();
    case T_LPAREN:
        v = expression(1);
        if (tokens[position].kind != T_RPAREN)
            fail("missing", ")");
        else
            position++;
        return v;
    case T_NAME:
        /* The next token alone tells a call from a variable, so a variable may share its name with
           a built-in. */
        if (tokens[position].kind == T_LPAREN) {
            unsigned i;
            position++;
            v = expression(1);
            if (tokens[position].kind == T_RPAREN)
                position++;
            for (i = 0; i < sizeof functions / sizeof functions[0]; i++)
                if (same(functions[i].name, t->name))
                    return (*functions[i].fn)(v);
            fail("unknown function", t->name);
            return 0;
        } else {
            /* Passing 0 for create keeps a mere read from adding the name to the table. */
            struct variable *var = variable(t->name, 0);
            if (var == 0 || !var->set) {
                fail("undefined variable", t->name);
                return 0;
            }
            return var->value;
        }
    default:
        fail("unexpected token", "");
        break;
    }
    return 0;
}

/* Parses and evaluates in one pass, taking operators whose precedence is at least min. A minimum
   of 1 accepts them all. */
static double expression(int min)
{
    double left = primary();
    for (;;) {
        TokenKind op = tokens[position].kind;
        int prec = precedence(op);
        double right;
        if (prec < min || prec == 0)
            break;
        position++;
        /* Asking for prec + 1 groups equal operators to the left, so 8 - 3 - 2 is 3. Passing prec
           for a power groups to the right, so 2 ^ 3 ^ 2 is 2 ^ 9, or 512. */
        right = expression(op == T_POWER ? prec : prec + 1);
        switch (op) {
        case T_PLUS: left += right; break;
        case T_MINUS: left -= right; break;
        case T_TIMES: left *= right; break;
        case T_DIVIDE:
            /* After the error left keeps its value, so "1 / 0" yields 1. */
            if (right == 0)
                fail("division by zero", "");
            else
                left /= right;
            break;
        /* The cast drops any fraction of the exponent, so 4 ^ 0.5 is 4 ^ 0, or 1. */
        case T_POWER: left = power(left, (int)right); break;
        default: break;
        }
    }
    return left;
}

/* A statement is either "name = expression" or an expression. */
double run(const char *line)
{
    double result;
    /* Covers both a scan error, -1, and a line without tokens, 0. */
    if (scan(line) <= 0)
        return 0;
    if (ntokens >= 2 && tokens[0].kind == T_NAME && tokens[1].kind == T_ASSIGN) {
        struct variable *var = variable(tokens[0].name, 1);
        position = 2;
        result = expression(1);
        /* With the table full there is no slot, and the value is returned but not kept. */
        if (var != 0) {
            var->value = result;
            var->set = 1;
        }
    } else
        result = expression(1);
    /* Something like "2 3" leaves a token over; the error is counted and the first value is still
       returned. */
    if (tokens[position].kind != T_END)
        fail("junk after expression", "");
    return result;
}

int main(void)
{
    static const char *const lines[] = {
        "x = 3", "y = x * 2 + 1", "(x + y) ^ 2", "sqrt(square(y) - 13)",
        "half(10) - negate(2)", "z", "1 / 0", "2 $ 3", 0
    };
    const char *const *line;
    char buffer[64];
    for (line = lines; *line != 0; line++) {
        double v = run(*line);
        /* %g keeps six significant digits, so the text fits well within the buffer. */
        sprintf(buffer, "%g", v);
        printf("%-24s -> %s\n", *line, buffer);
    }
    /* The last three lines report one error each, so errors ends at 3 and the status is 0; one
       more would make it 1. */
    return errors > 3;
}
