// The symbolic listing: one line for every interface call the front end
// makes and for every node of every DAG, as plain text or, with "-html", as
// an HTML page whose symbol references link to their definitions.  Every
// forest is validated by the DAG checker before it is numbered.
//
// All output is built from tags: opening or closing a tag writes it in HTML
// only; closing a tag whose name starts with an upper-case letter also ends
// the line, in both modes, and opening "li" in text mode writes a blank.
//
// In HTML every symbol number that a link names gets an anchor: symbols the
// listing never describes (imported names, typedefs and the like in the
// cross-reference list) get an empty one at the foot of the page.  File
// names are escaped as HTML text wherever they appear.
#include "ansic.h"

#include <cmath>
#include <ctime>

#ifndef ANSIC_MAINTAINER_MAIL
// The default stands only when the build has not defined the macro. progbeg writes the value into
// a mailto link through print_html_text, so markup characters in it become entities.
#define ANSIC_MAINTAINER_MAIL "ansic@example.org"
#endif

namespace {

int html;
int verbose;
// The running frame offset. function uses it to lay out the parameters and then resets it, local
// advances it, and blockend puts back the value that blockbeg saved.
int off;
// The largest value off has had at a blockend since function last reset it. Block exit is the one
// place that raises it.
int maxoff;
// The last symbol number given out. namesymbol increments it before use, so numbers start at 1 and
// note_anchor can take 0 to mean no number.
int uid;
// The link that receives the next listed node. genforest points it at its own list head before the
// first call of numberdag, and numberdag then moves it to the nextinst field of each node it
// appends.
Node **list_tail;

// Per symbol number, in HTML mode: whether the page holds its anchor and
// whether a link names it.
enum { ANCHORED = 1, LINKED = 2 };
// One byte of ANCHORED and LINKED bits per symbol number, null until the first number is noted.
// The array lives in the permanent arena because progend reads it after all functions are done.
unsigned char *anchor_state;
int anchor_capacity;

// Records that the page anchors p or links to it. The number is read back from the decimal text in
// x.name; a symbol without a name, or whose name does not give a number from 1 to uid, is ignored.
void note_anchor(Symbol *p, int bit) {
    int n = p->x.name != nullptr ? atoi(p->x.name) : 0;
    if (n <= 0 || n > uid)
        return;
    // n is used as an index, so the capacity must exceed it: number 256 makes an array of 256 grow
    // to 512. The new bytes are cleared before the old ones are copied in, so numbers not yet
    // noted read as having neither bit.
    if (n >= anchor_capacity) {
        int capacity = anchor_capacity > 0 ? anchor_capacity : 256;
        while (capacity <= n)
            capacity *= 2;
        unsigned char *state = (unsigned char *)arena_allocate(capacity, ARENA_PERM);
        memset(state, 0, capacity);
        if (anchor_capacity > 0)
            memcpy(state, anchor_state, anchor_capacity);
        anchor_state = state;
        anchor_capacity = capacity;
    }
    // The bits accumulate, so a link may come before or after the definition it names. A symbol
    // with both ends up as 3, which progend passes over.
    anchor_state[n] |= bit;
}

// Writes s as HTML text or attribute value: the markup characters become
// entities, everything else stands as it is.
void print_html_text(const char *s) {
    for (; *s; s++)
        switch (*s) {
        case '&': print_to_output("&amp;"); break;
        case '<': print_to_output("&lt;"); break;
        case '>': print_to_output("&gt;"); break;
        case '"': print_to_output("&quot;"); break;
        default: print_to_output("%c", *s); break;
        }
}

// A file name as the text of the listing.
void print_file_name(const char *file) {
    if (html)
        print_html_text(file);
    else
        print_to_output("%s", file);
}

// The comparison is case-sensitive: "li" separates items within a text line, while "LI", which
// starts an entry, writes nothing in text mode.
void open_tag(const char *tag) {
    if (html)
        print_to_output("<%s>", tag);
    else if (strcmp(tag, "li") == 0)
        print_to_output(" ");
}

void close_tag(const char *tag) {
    if (html)
        print_to_output("</%s>", tag);
    if (tag[0] >= 'A' && tag[0] <= 'Z')
        print_to_output("\n");
}

// Writes n bytes in the style of a C string literal. The length is passed in, so null bytes inside
// the string are printed, as \000, instead of ending it.
void printescaped(int n, const char *s) {
    for (int i = 0; i < n; i++) {
        // The byte is taken as unsigned so that values from 128 up reach the octal branch as
        // positive numbers; a negative value would spoil the shifts there.
        unsigned char c = (unsigned char)s[i];
        if (html && c == '&')
            print_to_output("&amp;");
        else if (html && c == '<')
            print_to_output("&lt;");
        else if (html && c == '>')
            print_to_output("&gt;");
        else if (c == '"' || c == '\\')
            print_to_output("\\%c", c);
        else if (c < 32 || c >= 127)
            print_to_output("\\%d%d%d", c >> 6, (c >> 3) & 7, c & 7);
        else
            print_to_output("%c", c);
    }
}

// Writes a position as file:line.column, for example a.c:12.4, or just 12.4 when the file name is
// null or empty.
void printcoord(SourcePos *pos) {
    if (pos->file != nullptr && *pos->file) {
        if (html) {
            print_to_output("<a href=\"");
            print_html_text(pos->file);
            print_to_output("\">");
        }
        print_file_name(pos->file);
        // No test of html is needed here, since close_tag writes nothing for "a" in text mode. The
        // opening tag is written by hand because it carries an attribute.
        close_tag("a");
        print_to_output(":");
    }
    print_to_output("%d.%d", pos->line, pos->column);
}

// Gives p its number on the first call and leaves it alone afterwards, so callers may ask for it
// as often as they like, and links and anchors for one symbol agree.
void namesymbol(Symbol *p) {
    if (p->x.name == nullptr)
        p->x.name = intern_decimal(++uid);
}

void printsymref(Symbol *p) {
    // The number must exist before the link is written, because x.name is the link target. Text
    // mode numbers the symbol too, though it prints just the name.
    IR->namesymbol(p);
    if (html) {
        print_to_output("<a href=\"#%s\">", p->x.name);
        note_anchor(p, LINKED);
    }
    open_tag("code");
    print_to_output("%s", p->name);
    close_tag("code");
    close_tag("a");
}

void printscope(int scope) {
    static const char *const names[] = {"CONSTANTS", "LABELS", "GLOBAL", "PARAM", "LOCAL"};
    // The table lookup relies on the scopes from CONSTANTS to LOCAL being consecutive and in the
    // order of names. Deeper blocks print relative to LOCAL, so a scope two levels below it is
    // LOCAL+2.
    if (scope >= CONSTANTS && scope <= LOCAL)
        print_to_output("%s", names[scope - CONSTANTS]);
    else if (scope > LOCAL)
        print_to_output("LOCAL+%d", scope - LOCAL);
    else
        print_to_output("%d", scope);
}

// Writes the defining entry of a symbol: its anchor, its name and its attributes. Callers that
// know an offset must store it in x.offset first, as function and local do, because it is printed
// here.
void printsymbol(Symbol *p) {
    IR->namesymbol(p);
    if (html) {
        print_to_output("<a name=\"%s\">", p->x.name);
        note_anchor(p, ANCHORED);
    }
    open_tag("code");
    print_to_output("%s", p->name);
    close_tag("code");
    close_tag("a");
    open_tag("ul");
    if (verbose && (token_pos.line || token_pos.column)) {
        open_tag("li");
        print_to_output("src=");
        printcoord(&p->src);
        close_tag("li");
    }
    open_tag("li");
    print_to_output("type=%t", p->type);
    close_tag("li");
    open_tag("li");
    print_to_output("sclass=%k", p->sclass);
    close_tag("li");
    open_tag("li");
    print_to_output("scope=");
    printscope(p->scope);
    close_tag("li");
    open_tag("li");
    print_to_output("flags=");
    const char *sep = "";
    struct {
        unsigned set;
        const char *name;
    } flags[] = {{p->structarg, "structarg"}, {p->addressed, "addressed"},
                 {p->computed, "computed"}, {p->temporary, "temporary"},
                 {p->generated, "generated"}};
    // The names of the set flags are joined with a bar, as in addressed|temporary. sep stays empty
    // until one has been printed, which is how the test after the loop knows to write 0.
    for (auto &f : flags)
        if (f.set) {
            print_to_output("%s%s", sep, f.name);
            sep = "|";
        }
    if (*sep == 0)
        print_to_output("0");
    close_tag("li");
    // Offsets are assigned to parameters and locals by function and local; symbols of outer scopes
    // and statics have no place in the frame, so the item is left out for them.
    if (p->scope >= PARAM && p->sclass != STATIC) {
        open_tag("li");
        print_to_output("offset=%d", p->x.offset);
        close_tag("li");
    }
    open_tag("li");
    print_to_output("ref=%f", (double)p->ref);
    close_tag("li");
    // The temporary flag is tested first because u.t is meaningful for temporaries alone; other
    // kinds of symbol use other members of u, such as u.c and u.fn.
    if (p->temporary && p->u.t.cse != nullptr) {
        open_tag("li");
        print_to_output("u.t.cse=%p", (void *)p->u.t.cse);
        close_tag("li");
    }
    close_tag("ul");
}

// Numbers the nodes of a DAG in preorder and lists them in postorder, each
// once; returns the last number given.
int numberdag(Node *p, int n) {
    // x.inst doubles as the visited mark, so a node shared by several parents is numbered and
    // listed once. This needs it to be zero on nodes not yet reached.
    if (p == nullptr || p->x.inst)
        return n;
    // The node takes its number before its kids but joins the list after them. A root with two
    // leaf kids becomes 1 and the kids 2 and 3, while the list runs 2, 3, 1.
    p->x.inst = n + 1;
    n = numberdag(p->kids[0], n + 1);
    n = numberdag(p->kids[1], n);
    *list_tail = p;
    list_tail = &p->x.nextinst;
    return n;
}

// Names p after q with the offset appended: a and 4 give a+4, a and -4 give a-4. The plus is added
// by hand because a negative number brings its own sign. The name must be set before printsymbol
// shows it.
void address(Symbol *p, Symbol *q, int n) {
    p->name = format_to_interned_string("%s%s%D", q->name, n > 0 ? "+" : "", n);
    IR->namesymbol(p);
    open_tag("LI");
    print_to_output("address ");
    printsymbol(p);
    close_tag("LI");
}

// The offset at entry is kept in the caller's FrameMark, so nested blocks each restore their own
// value.
void blockbeg(FrameMark *e) {
    e->savedoffset = off;
    open_tag("LI");
    print_to_output("blockbeg off=%d", off);
    close_tag("LI");
}

void blockend(FrameMark *e) {
    // The maximum has to be taken before off is restored. If a block starts at 8 and its locals
    // reach 12, maxoff becomes at least 12 and off returns to 8, so a sibling block reuses the
    // same bytes.
    if (off > maxoff)
        maxoff = off;
    open_tag("LI");
    print_to_output("blockend off=%d", off);
    close_tag("LI");
    off = e->savedoffset;
}

void defaddress(Symbol *p) {
    open_tag("LI");
    print_to_output("defaddress ");
    printsymref(p);
    close_tag("LI");
}

// Writes a constant with its kind and size. Each case opens the "code" tag after its prefix, and
// the single close after the switch serves them all, so a new case must open it too.
void defconst(int suffix, int size, Value v) {
    open_tag("LI");
    print_to_output("defconst ");
    switch (suffix) {
    case F:
        print_to_output("float.%d ", size);
        open_tag("code");
        // The comparison holds for both zeros, so the sign bit decides which one is written and
        // negative zero stays distinct in the listing.
        if (v.dval == 0.0)
            print_to_output(std::signbit(v.dval) ? "-0.0" : "0.0");
        else
            print_to_output("%g", v.dval);
        break;
    case I:
        print_to_output("int.%d ", size);
        open_tag("code");
        // Values of up to four bytes are narrowed to int for %d; larger ones go through the wide
        // conversion. The unsigned case splits the same way.
        if (size <= 4)
            print_to_output("%d", (int)v.ival);
        else
            print_to_output("%L", v.ival);
        break;
    case U:
        print_to_output("unsigned.%d ", size);
        open_tag("code");
        if (size <= 4)
            print_to_output("%u", (unsigned)v.uval);
        else
            print_to_output("%Q", v.uval);
        break;
    case P:
        print_to_output("void*.%d ", size);
        open_tag("code");
        print_to_output("%p", v.pval);
        break;
    default:
        assert(0);
    }
    close_tag("code");
    close_tag("LI");
}

void defstring(int n, const char *s) {
    open_tag("LI");
    print_to_output("defstring ");
    open_tag("code");
    print_to_output("\"");
    printescaped(n, s);
    print_to_output("\"");
    close_tag("code");
    close_tag("LI");
}

// Prints the list that genforest built, following x.nextinst, so a node's kids appear before the
// node that refers to them by number.
void emitforest(Node *list) {
    open_tag("li");
    for (Node *p = list; p != nullptr; p = p->x.nextinst) {
        if (generic(p->op) == LABEL) {
            assert(p->syms[0]);
            if (html) {
                print_to_output("<a name=\"%s\">", p->syms[0]->x.name);
                note_anchor(p->syms[0], ANCHORED);
            }
            open_tag("code");
            print_to_output("%s", p->syms[0]->name);
            close_tag("code");
            close_tag("a");
            print_to_output(":");
        } else {
            // A root, marked by genforest, prints its number with a quote, as 5', and an inner
            // node with a period, as 5.
            if (p->x.listed) {
                open_tag("strong");
                print_to_output("%d", p->x.inst);
                close_tag("strong");
                print_to_output("' %s", operator_name(p->op));
            } else
                print_to_output("%d. %s", p->x.inst, operator_name(p->op));
            if (p->count > 1)
                print_to_output(" count=%d", p->count);
            for (int i = 0; i < 2 && p->kids[i] != nullptr; i++)
                print_to_output(" #%d", p->kids[i]->x.inst);
            // A call with a typed first symbol shows that type in braces in place of the symbol
            // list. Other nodes list their symbols up to the first null one.
            if (generic(p->op) == CALL && p->syms[0] != nullptr && p->syms[0]->type != nullptr)
                print_to_output(" {%t}", p->syms[0]->type);
            else
                for (int i = 0; i < 3 && p->syms[i] != nullptr; i++) {
                    print_to_output(" ");
                    // A constant is shown by its text, without a link. Going through printsymref
                    // would number it and record a link to it.
                    if (p->syms[i]->scope == CONSTANTS)
                        print_to_output("%s", p->syms[i]->name);
                    else
                        printsymref(p->syms[i]);
                }
        }
        print_to_output(html ? "<br>\n" : "\n");
    }
    close_tag("li");
}

void export_(Symbol *p) {
    open_tag("LI");
    print_to_output("export ");
    printsymref(p);
    close_tag("LI");
}

// Writes one null-terminated parameter array as a nested HTML list. It is used by function for the
// HTML layout; the text layout gives each parameter a line of its own.
void parameter_list(const char *what, Symbol *params[]) {
    open_tag("li");
    print_to_output("%s", what);
    open_tag("OL");
    for (int i = 0; params[i] != nullptr; i++) {
        open_tag("li");
        printsymbol(params[i]);
        close_tag("li");
    }
    close_tag("OL");
    close_tag("li");
}

// Lays out the parameters, lists the function and its two parameter views, then has the front end
// generate and emit the body. The offsets must be set before any parameter is printed.
void function(Symbol *f, Symbol *caller[], Symbol *callee[], int ncalls) {
    IR->namesymbol(f);
    off = 0;
    for (int i = 0; caller[i] != nullptr && callee[i] != nullptr; i++) {
        // The frame grows in two steps, first by alignment alone and then by size alone, so that
        // the value in between is the parameter's start. A one-byte parameter followed by a
        // four-byte one aligned to 4 gets offsets 0 and 4. Caller and callee views share the
        // offset.
        off = growframe(off, 0, caller[i]->type->align, "parameters");
        callee[i]->x.offset = caller[i]->x.offset = off;
        off = growframe(off, caller[i]->type->size, 1, "parameters");
    }
    if (!html) {
        print_to_output("function ");
        printsymbol(f);
        print_to_output(" ncalls=%d\n", ncalls);
        for (int i = 0; caller[i] != nullptr; i++) {
            open_tag("LI");
            print_to_output("caller ");
            printsymbol(caller[i]);
            close_tag("LI");
        }
        for (int i = 0; callee[i] != nullptr; i++) {
            open_tag("LI");
            print_to_output("callee ");
            printsymbol(callee[i]);
            close_tag("LI");
        }
    } else {
        open_tag("LI");
        print_to_output("function");
        open_tag("UL");
        open_tag("li");
        print_to_output("f=");
        printsymbol(f);
        close_tag("li");
        open_tag("li");
        print_to_output("ncalls=%d", ncalls);
        close_tag("li");
        if (caller[0] != nullptr) {
            parameter_list("caller", caller);
            parameter_list("callee", callee);
        } else {
            open_tag("li");
            print_to_output("caller=");
            open_tag("em");
            print_to_output("empty");
            close_tag("em");
            close_tag("li");
            open_tag("li");
            print_to_output("callee=");
            open_tag("em");
            print_to_output("empty");
            close_tag("em");
            close_tag("li");
        }
        close_tag("UL");
        close_tag("LI");
    }
    // The parameter layout is discarded here: locals start again at 0, and the maxoff printed at
    // the end leaves the parameters out.
    off = 0;
    maxoff = 0;
    generate_code_list(caller, callee);
    // emitforest writes "li" items, which need an enclosing list in HTML, so the output of
    // emitcode is wrapped in one.
    if (html) {
        open_tag("LI");
        print_to_output("emitcode");
        open_tag("ul");
    }
    emitcode();
    if (html) {
        close_tag("ul");
        close_tag("LI");
    }
    open_tag("LI");
    print_to_output("maxoff=%d", maxoff);
    close_tag("LI");
}

// Checks, marks and numbers each root in turn and returns the nodes chained in listing order. An
// empty forest, or one whose roots are all refused, gives null.
Node *genforest(Node *forest) {
    Node *head = nullptr;
    list_tail = &head;
    // The count carries over from root to root, so numbers are unique within a forest: if the
    // first tree uses 1 to 3, the next starts at 4.
    int n = 0;
    for (Node *p = forest; p != nullptr; p = p->link) {
        switch (generic(p->op)) {
        case CALL:
            assert(IR->wants_dag || p->count == 0);
            break;
        case ARG: case ASGN: case RET: case EQ: case GE: case GT: case LE:
        case LT: case NE: case JUMP: case LABEL:
            assert(p->count == 0);
            break;
        case INDIR:
            // A bare load is accepted as a root only when other nodes use its value, which can
            // happen only with a target that wants DAGs.
            assert(IR->wants_dag && p->count > 0);
            break;
        case CVC:
            // An asm statement carries target text that a listing cannot
            // represent.
            report_error("asm statements are not supported by the symbolic listing\n");
            // This continues the loop over the roots, so the node is neither checked nor numbered
            // and stays out of the list, while the roots after it are still handled.
            continue;
        default:
            assert(0);
        }
        checkroot(p);
        p->x.listed = 1;
        // A root already reached as a kid of an earlier tree keeps its number and its place in the
        // list, and n comes back unchanged.
        n = numberdag(p, n);
    }
    *list_tail = nullptr;
    return head;
}

void global(Symbol *p) {
    open_tag("LI");
    print_to_output("global ");
    printsymbol(p);
    close_tag("LI");
}

// An imported symbol has no definition here, so it is written as a reference; global writes the
// full entry with its anchor instead.
void import(Symbol *p) {
    open_tag("LI");
    print_to_output("import ");
    printsymref(p);
    close_tag("LI");
}

void local(Symbol *p) {
    // The prefix sets temporaries apart from other names: a temporary named 3 is listed as t3.
    if (p->temporary)
        p->name = format_to_interned_string("t%s", p->name);
    IR->namesymbol(p);
    // Aligns and then extends the frame as function does for parameters. The space stays taken
    // until the blockend of the enclosing block restores off.
    off = growframe(off, 0, p->type->align, "local variables");
    p->x.offset = off;
    off = growframe(off, p->type->size, 1, "local variables");
    open_tag("LI");
    print_to_output(p->temporary ? "temporary " : "local ");
    printsymbol(p);
    close_tag("LI");
}

// With "-mulops_calls=1" integer multiplications, divisions and remainders
// become roots of their own, which the root checks and the DAG checker
// refuse: the option is refused, and the unit is compiled without it.
const Refusal refusals[] = {
    {.option = "-mulops_calls=", .flag = 0,
     .reason = "the symbolic listing cannot take multiplications, divisions and remainders as calls"},
    {},
};

void progbeg(int argc, char *argv[]) {
    refuseoptions(argc, argv, refusals);
    // The options are read before anything is written, because every tag depends on html. In text
    // mode the function then returns without output.
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-v") == 0)
            verbose++;
        else if (strcmp(argv[i], "-html") == 0)
            html++;
    if (!html)
        return;
    // With no file name, or an empty one, the page gets neither a title nor a heading.
    bool named = first_file != nullptr && *first_file;
    print_to_output("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n");
    print_to_output("<html>");
    open_tag("head");
    if (named) {
        open_tag("title");
        printescaped((int)strlen(first_file), first_file);
        close_tag("title");
    }
    print_to_output("<link rev=made href=\"mailto:");
    print_html_text(ANSIC_MAINTAINER_MAIL);
    print_to_output("\">\n");
    close_tag("head");
    print_to_output("<body>\n");
    if (named) {
        open_tag("h1");
        printescaped((int)strlen(first_file), first_file);
        close_tag("h1");
    }
    open_tag("P");
    open_tag("em");
    print_to_output("Links lead from uses of identifiers and labels to their definitions.");
    close_tag("em");
    close_tag("P");
    // This list stays open across the whole listing, and progend closes it. Each entry in between
    // is an "LI" item of it.
    print_to_output("<ul>\n");
    open_tag("LI");
    print_to_output("progbeg");
    open_tag("ol");
    for (int i = 1; i < argc; i++) {
        open_tag("li");
        open_tag("code");
        print_to_output("\"");
        printescaped((int)strlen(argv[i]), argv[i]);
        print_to_output("\"");
        close_tag("code");
        close_tag("li");
    }
    close_tag("ol");
    close_tag("LI");
}

void progend(void) {
    open_tag("LI");
    print_to_output("progend");
    close_tag("LI");
    if (html) {
        time_t now = time(nullptr);
        print_to_output("</ul>\n");
        bool any = false;
        // Equality with LINKED picks the numbers that a link names but no entry anchored. Numbers
        // beyond the array were never noted and need nothing.
        for (int n = 1; n < anchor_capacity; n++)
            if (anchor_state[n] == LINKED) {
                print_to_output("<a name=\"%d\"></a>", n);
                any = true;
            }
        if (any)
            print_to_output("\n");
        print_to_output("<hr><address>%s</address>\n", ctime(&now));
        print_to_output("</body></html>\n");
    }
}

void segment(int s) {
    // Indexed by distance from SEG_CODE, so the order must match the segment constants; the
    // assertion keeps the index in range.
    static const char *const names[] = {"text", "bss", "data", "lit"};
    assert(s >= SEG_CODE && s <= SEG_LIT);
    open_tag("LI");
    print_to_output("segment %s", names[s - SEG_CODE]);
    close_tag("LI");
}

void space(int n) {
    open_tag("LI");
    print_to_output("space %d", n);
    close_tag("LI");
}

// Writes the optional first symbol on a line, then one line per position with its symbol. The two
// arrays run in parallel, and the loop stops at the first null in either; both must be present for
// it to run.
void dbgend(SourcePos *, Symbol *first, SourcePos *positions[], Symbol *symbols[], void *) {
    if (first != nullptr)
        printsymref(first);
    print_to_output("\n");
    if (positions != nullptr && symbols != nullptr)
        for (int i = 0; positions[i] != nullptr && symbols[i] != nullptr; i++) {
            SourcePos *pos = positions[i];
            if (pos->file != nullptr && *pos->file) {
                print_file_name(pos->file);
                print_to_output(":");
            }
            print_to_output("%d.%d: ", pos->line, pos->column);
            printsymref(symbols[i]);
            print_to_output("\n");
        }
}

void dbgline(SourcePos *pos) {
    if (pos->file != nullptr && *pos->file) {
        print_file_name(pos->file);
        print_to_output(":");
    }
    print_to_output("%d.%d:\n", pos->line, pos->column);
}

// The listing writes nothing for these events. The empty functions fill the slots of the operation
// table.
void dbgblock(int, int, Symbol *[]) {}
void dbgfuncend(Symbol *, int) {}
void dbginit(const char *, int, char *[]) {}
void dbgsymbol(Symbol *) {}
void dbgtype(Symbol *) {}

}  // namespace

// The operations shared by both targets below, which differ in their type metrics and byte order.
// C++ requires designated initializers in declaration order, so a new entry must go where its
// member stands in Target.
#define SYMBOLIC_OPERATIONS \
    .address = address, .blockbeg = blockbeg, .blockend = blockend, \
    .defaddress = defaddress, .defconst = defconst, .defstring = defstring, \
    .namesymbol = namesymbol, .emitforest = emitforest, .export_ = export_, \
    .function = function, .genforest = genforest, .global = global, \
    .import = import, .local = local, .progbeg = progbeg, .progend = progend, \
    .segment = segment, .space = space, .dbgblock = dbgblock, .dbgend = dbgend, \
    .dbgfuncend = dbgfuncend, .dbginit = dbginit, .dbgline = dbgline, \
    .dbgsymbol = dbgsymbol, .dbgtype = dbgtype, .x = {}

// A little-endian layout with 8-byte longs and pointers. Constants of those sizes take the wide
// branches of defconst. wants_dag must stay set for genforest to accept INDIR roots.
Target symbolicosfIR = {
    .charmetric = {1, 1, 0},
    .shortmetric = {2, 2, 0},
    .intmetric = {4, 4, 0},
    .longmetric = {8, 8, 0},
    .longlongmetric = {8, 8, 0},
    .floatmetric = {4, 4, 1},
    .doublemetric = {8, 8, 1},
    .longdoublemetric = {8, 8, 1},
    .ptrmetric = {8, 8, 0},
    .structmetric = {0, 1, 0},
    .little_endian = 1,
    .mulops_calls = 0,
    .wants_callb = 0,
    .wants_argb = 1,
    .left_to_right = 1,
    .wants_dag = 1,
    .unsigned_char = 0,
    SYMBOLIC_OPERATIONS,
};

// A big-endian layout with 2-byte ints and pointers and 4-byte longs, all aligned to 1, so an int
// after a char sits at offset 1 and not 4. No integer type exceeds four bytes, so defconst uses
// its narrow branches.
Target symbolicirixIR = {
    .charmetric = {1, 1, 0},
    .shortmetric = {2, 1, 0},
    .intmetric = {2, 1, 0},
    .longmetric = {4, 1, 0},
    .longlongmetric = {4, 1, 0},
    .floatmetric = {4, 4, 1},
    .doublemetric = {8, 8, 1},
    .longdoublemetric = {8, 8, 1},
    .ptrmetric = {2, 1, 0},
    .structmetric = {0, 4, 0},
    .little_endian = 0,
    .mulops_calls = 0,
    .wants_callb = 0,
    .wants_argb = 1,
    .left_to_right = 1,
    .wants_dag = 1,
    .unsigned_char = 0,
    SYMBOLIC_OPERATIONS,
};
