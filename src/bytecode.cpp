// The bytecode listing: a text for a stack machine.  Data definitions become
// "byte" lines, and each function is a "proc" line, the trees of its body in
// postfix order (kids before their operator, one operator a line) and an
// "endproc" line.  There is no grammar and no register allocation; frames
// are laid out with the code generator's bookkeeping.
#include "ansic.h"

namespace {

// The segment last announced. It outlives each function, so a directive is written just where the
// output really changes segment.
int current_seg;
// The position last written by dbgline. The file stays null until the first source point that has
// one, so that point always gets a "file" line.
const char *line_file;
unsigned line_number;

void segment(int s) {
    if (s == current_seg)
        return;
    current_seg = s;
    switch (s) {
    case SEG_CODE: print_to_output("code\n"); break;
    case SEG_BSS: print_to_output("bss\n"); break;
    case SEG_DATA: print_to_output("data\n"); break;
    case SEG_LIT: print_to_output("lit\n"); break;
    default: assert(0);
    }
}

// Names p as a place n bytes from q, whose x.name must already be set. A negative n brings its own
// sign, so only a positive one needs the "+": with q named "a", 8 gives "a+8" and -4 gives "a-4".
void address(Symbol *p, Symbol *q, int n) {
    p->x.name = format_to_interned_string("%s%s%D", q->x.name, n > 0 ? "+" : "", n);
}

void defaddress(Symbol *p) {
    print_to_output("address %s\n", p->x.name);
}

void defconst(int suffix, int size, Value v) {
    switch (suffix) {
    case I:
        // The narrow formats take an int, so the wide host value is cast first. With the metrics
        // below integers stay at 4 bytes, and the wider form serves larger sizes.
        if (size <= 4)
            print_to_output("byte %d %d\n", size, (int)v.ival);
        else
            print_to_output("byte %d %L\n", size, v.ival);
        break;
    case U:
        if (size <= 4)
            print_to_output("byte %d %u\n", size, (unsigned)v.uval);
        else
            print_to_output("byte %d %Q\n", size, v.uval);
        break;
    case P:
        print_to_output("byte %d %U\n", size, (unsigned)(uintptr_t)v.pval);
        break;
    case F:
        if (size == 4) {
            // The value is held as a double, so it is narrowed first and its bits are then written
            // as an integer: 1.0 comes out as 1065353216.
            float f = (float)v.dval;
            unsigned bits;
            memcpy(&bits, &f, sizeof bits);
            print_to_output("byte 4 %u\n", bits);
        } else if (size == 8) {
            unsigned words[2];
            memcpy(words, &v.dval, sizeof words);
            // The two halves go out as separate 4-byte words, and swapwords, which must be 0 or 1,
            // picks the one that comes first. On a little-endian host 1.0 is held as the words 0
            // and 1072693248; with swapwords 0 they are written in that order, with 1 the other
            // way round.
            print_to_output("byte 4 %u\n", words[swapwords]);
            print_to_output("byte 4 %u\n", words[1 - swapwords]);
        } else
            // Only metric options make other sizes; the words of such a
            // value are not defined here.
            report_error("floating-point constants of %d bytes are not supported by the bytecode listing\n", size);
        break;
    default:
        assert(0);
    }
}

void defstring(int n, const char *s) { output_byte_lines("byte 1 ", n, s); }

// Sets the text that print_tree later writes as an operand. A constant is named by its own value,
// so it needs no definition to refer to. A static inside a function gets a fresh number, so that
// equal names in two functions stay apart. The names given here to parameters and automatic
// variables are replaced by frame offsets in function and local.
void namesymbol(Symbol *p) {
    if (p->scope == CONSTANTS)
        switch (optype(type_suffix_code(p->type))) {
        case I: p->x.name = format_to_interned_string("%L", p->u.c.value.ival); break;
        case U: p->x.name = format_to_interned_string("%Q", p->u.c.value.uval); break;
        case P: p->x.name = format_to_interned_string("%U", (unsigned)(uintptr_t)p->u.c.value.pval); break;
        case F:
            // Floating constants live in memory unless a metric option
            // says otherwise; the stack machine has no immediate form of
            // them.
            report_error("floating-point constants must live in memory for the bytecode listing\n");
            // A name is still set after the error, so that later users of the symbol find one.
            p->x.name = p->name;
            break;
        default: assert(0);
        }
    else if (p->scope >= LOCAL && p->sclass == STATIC)
        p->x.name = format_to_interned_string("$%d", reserve_label_numbers(1));
    else if (p->scope == LABELS || p->generated)
        p->x.name = prefixed_symbol_name(p, "$", p->name);
    else
        p->x.name = p->name;
}

// Kids and symbols each operator must and must not have.
void require(Node *p, bool kid0, bool kid1) {
    // A kid that should not be there is checked as strictly as a missing one, since print_tree
    // would otherwise leave its code out without notice.
    if (kid0)
        assert(p->kids[0]);
    else
        assert(!p->kids[0]);
    if (kid1)
        assert(p->kids[1]);
    else
        assert(!p->kids[1]);
}

// Recurses into the kids first, so operands are on the stack when their operator's line is
// reached: an ADD of the constants 2 and 3 prints the line for 2, the line for 3, then the ADD.
void print_tree(Node *p) {
    const char *name = operator_name(p->op);
    switch (generic(p->op)) {
    case ASGN:
        // A block operator carries no size in its code, so the byte count that assignment_node put
        // in the first symbol is printed after the name.
        if (optype(p->op) == B) {
            require(p, true, true);
            print_tree(p->kids[0]);
            print_tree(p->kids[1]);
            assert(p->syms[0]);
            print_to_output("%s %d\n", name, (int)p->syms[0]->u.c.value.ival);
            return;
        }
        [[fallthrough]];
    case ADD: case SUB: case LSH: case MOD: case RSH: case BAND: case BOR:
    case BXOR: case DIV: case MUL:
        require(p, true, true);
        print_tree(p->kids[0]);
        print_tree(p->kids[1]);
        print_to_output("%s\n", name);
        return;
    case EQ: case GE: case GT: case LE: case LT: case NE:
        require(p, true, true);
        print_tree(p->kids[0]);
        print_tree(p->kids[1]);
        // The operand is the label to jump to when the comparison holds. Equated labels were
        // already replaced by equate_forest_labels before genforest ran.
        assert(p->syms[0]);
        assert(p->syms[0]->x.name);
        print_to_output("%s %s\n", name, p->syms[0]->x.name);
        return;
    case RET:
        if (optype(p->op) == V) {
            require(p, false, false);
            print_to_output("%s\n", name);
            return;
        }
        [[fallthrough]];
    case ARG: case INDIR: case NEG: case BCOM: case JUMP:
        require(p, true, false);
        print_tree(p->kids[0]);
        print_to_output("%s\n", name);
        return;
    case CALL:
        // With wants_callb at 0, call_node turns a structure-returning call into a CALLV whose
        // result address is an ordinary argument, so no block call and no second kid may arrive
        // here.
        assert(optype(p->op) != B);
        require(p, true, false);
        print_tree(p->kids[0]);
        print_to_output("%s\n", name);
        return;
    case CNST: case ADDRG: case ADDRF: case ADDRL: case LABEL:
        require(p, false, false);
        assert(p->syms[0] && p->syms[0]->x.name);
        print_to_output("%s %s\n", name, p->syms[0]->x.name);
        return;
    case CVF: case CVI: case CVP: case CVU:
        require(p, true, false);
        print_tree(p->kids[0]);
        // The operator tells only the size of the result, so the size of the source is added: a
        // conversion from 2 bytes to 4 prints 2.
        assert(p->syms[0]);
        print_to_output("%s %d\n", name, (int)p->syms[0]->u.c.value.ival);
        return;
    default:
        assert(0);
    }
}

void emitforest(Node *forest) {
    // The roots are printed in list order, which is the order of their side effects. Each is
    // printed as a whole tree, so a shared node would be computed twice; undag_forest has removed
    // those.
    for (Node *p = forest; p != nullptr; p = p->link)
        print_tree(p);
}

void export_(Symbol *p) {
    print_to_output("export %s\n", p->x.name);
}

void function(Symbol *f, Symbol *caller[], Symbol *callee[], int) {
    IR->segment(SEG_CODE);
    localoffset = 0;
    for (int i = 0; caller[i] != nullptr && callee[i] != nullptr; i++) {
        // Both symbols of a parameter share one slot. The offset is rounded up to the alignment,
        // recorded, then moved past the value: sizes 1 and 4, each aligned to its size, land at 0
        // and 4.
        localoffset = growframe(localoffset, 0, caller[i]->type->align, "parameters");
        callee[i]->x.name = caller[i]->x.name = intern_decimal(localoffset);
        callee[i]->x.offset = caller[i]->x.offset = localoffset;
        localoffset = growframe(localoffset, caller[i]->type->size, 1, "parameters");
    }
    // Locals are numbered from 0 again, apart from the parameters, and the maxima must be cleared
    // before the first walk starts to raise them.
    localoffset = argspace = maxlocaloffset = maxargspace = 0;
    // This walk must come before the "proc" line, which carries frame sizes that are known only
    // once all the locals and calls have been seen.
    generate_code_list(caller, callee);
    print_to_output("proc %s %d %d\n", f->x.name, maxlocaloffset, maxargspace);
    emitcode();
    print_to_output("endproc %s %d %d\n", f->x.name, maxlocaloffset, maxargspace);
}

// Counts the outgoing argument space of each call, in postorder.
void count_arguments(Node *p) {
    if (p == nullptr)
        return;
    // Arguments are roots of their own ahead of their call, so the running total lives in argspace
    // across trees. The descent is needed because a call may sit below the assignment that saves
    // its value.
    count_arguments(p->kids[0]);
    count_arguments(p->kids[1]);
    if (generic(p->op) == ARG) {
        assert(p->syms[0]);
        int size = p->syms[0]->u.c.value.ival;
        // An argument takes at least 4 bytes, so arguments of 1 and 8 bytes need 12.
        argspace = growframe(argspace, size < 4 ? 4 : size, 1, "arguments");
    } else if (generic(p->op) == CALL) {
        if (argspace > maxargspace)
            maxargspace = argspace;
        argspace = 0;
    }
}

Node *genforest(Node *forest) {
    assert(forest);
    // Walking by the address of the link lets the first root be dropped like any other. After a
    // removal pp stays put, as it already leads to the next root. The result may be null, which
    // emitcode skips.
    for (Node **pp = &forest; *pp != nullptr;) {
        Node *p = *pp;
        // An asm statement has no stack-machine form.
        if (p->op == CVC + V) {
            report_error("asm statements are not supported by the bytecode listing\n");
            *pp = p->link;
            continue;
        }
        count_arguments(p);
        pp = &p->link;
    }
    return forest;
}

void global(Symbol *p) {
    // Alignment is capped at 4, so a double, whose metric asks for 8, is written with "align 4".
    int align = p->type->align > 4 ? 4 : p->type->align;
    print_to_output("align %d\n", align);
    print_to_output("LABELV %s\n", p->x.name);
}

void import(Symbol *p) {
    print_to_output("import %s\n", p->x.name);
}

void local(Symbol *p) {
    // Rounds up, records, then reserves: at offset 5, a 4-byte variable aligned to 4 is placed at
    // 8 and leaves the offset at 12. The decimal offset becomes the name that address nodes print.
    localoffset = growframe(localoffset, 0, p->type->align, "local variables");
    p->x.name = intern_decimal(localoffset);
    p->x.offset = localoffset;
    localoffset = growframe(localoffset, p->type->size, 1, "local variables");
}

// The listing prints trees, so it needs the front end to replace shared
// nodes by temporaries.  It has no form for a call that returns a structure
// through its second operand, nor for a block argument, whose line would
// not say its size: the flag options that ask for any of these are refused,
// and the unit is compiled without them.
const Refusal refusals[] = {
    {.option = "-wants_dag=", .flag = 0, .reason = "the bytecode listing takes no shared nodes"},
    {.option = "-wants_callb=", .flag = 0,
     .reason = "the bytecode listing cannot take structure results as blocks"},
    {.option = "-wants_argb=", .flag = 0,
     .reason = "the bytecode listing cannot take structure arguments as blocks"},
    {},
};

void progbeg(int argc, char *argv[]) { refuseoptions(argc, argv, refusals); }
void progend(void) {}

void space(int n) {
    print_to_output("skip %d\n", n);
}

void dbgline(SourcePos *pos) {
    if (pos->file != nullptr && (line_file == nullptr || strcmp(pos->file, line_file) != 0)) {
        line_file = pos->file;
        print_to_output("file \"%s\"\n", line_file);
        line_number = 0;
    }
    if (pos->line != line_number) {
        line_number = pos->line;
        print_to_output("line %d\n", line_number);
    }
}

}  // namespace

// The third number of each metric is 1 for the floating types, which sends their constants to
// memory through constant_to_static, as namesymbol requires. With wants_dag at 0,
// flush_tree_to_code passes each forest through undag_forest, on which print_tree depends. The
// code list walks test the debugging hooks for null before using them.
Target bytecodeIR = {
    .charmetric = {1, 1, 0},
    .shortmetric = {2, 2, 0},
    .intmetric = {4, 4, 0},
    .longmetric = {4, 4, 0},
    .longlongmetric = {4, 4, 0},
    .floatmetric = {4, 4, 1},
    .doublemetric = {8, 8, 1},
    .longdoublemetric = {8, 8, 1},
    .ptrmetric = {4, 4, 0},
    .structmetric = {0, 4, 0},
    .little_endian = 0,
    .mulops_calls = 0,
    .wants_callb = 0,
    .wants_argb = 0,
    .left_to_right = 1,
    .wants_dag = 0,
    .unsigned_char = 0,
    .address = address,
    .blockbeg = genblockbeg,
    .blockend = genblockend,
    .defaddress = defaddress,
    .defconst = defconst,
    .defstring = defstring,
    .namesymbol = namesymbol,
    .emitforest = emitforest,
    .export_ = export_,
    .function = function,
    .genforest = genforest,
    .global = global,
    .import = import,
    .local = local,
    .progbeg = progbeg,
    .progend = progend,
    .segment = segment,
    .space = space,
    .dbgblock = nullptr,
    .dbgend = nullptr,
    .dbgfuncend = nullptr,
    .dbginit = nullptr,
    .dbgline = dbgline,
    .dbgsymbol = nullptr,
    .dbgtype = nullptr,
    .x = {},
};
