// The profile-count reader and the option readers of profiling and tracing.
// The reader keeps what it reads for the whole run, so every case runs in a
// child process of its own: the child writes the case's profile file, reads
// it (or hands options to the readers) and reports the results as one line
// through a pipe.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// mkdtemp overwrites the six X's in place, so the template has to be a writable array and not a
// literal. The returned string copies the path before the array goes out of scope. If no folder
// can be made, the cases fall back to /tmp itself.
std::string temp_folder() {
    char name[] = "/tmp/ansic-profio-XXXXXX";
    const char *dir = mkdtemp(name);
    return dir != nullptr ? dir : "/tmp";
}

// Opened in binary mode and written by size, so blanks, tabs and newlines reach the reader exactly
// as the case spells them. The function returns void because ASSERT_NE leaves it with a plain
// return.
void write_file(const std::string &path, const std::string &text) {
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// Runs body in a child process and returns the text it returned.
template <typename Body>
std::string in_child(Body body) {
    // fds[0] is the read end, kept by the parent, and fds[1] the write end, kept by the child.
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    // Output still buffered at the fork would be copied into the child and could be printed twice,
    // so every stream is flushed first.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string s = body();
        ssize_t ignored = write(fds[1], s.data(), s.size());
        (void)ignored;
        // _exit ends the child without running exit handlers or the rest of the test program.
        // Without it, the child would return from here and go on with the remaining tests as a
        // second runner.
        _exit(0);
    }
    // The parent has to drop its own copy of the write end. While one stays open, read never
    // reports the end of the data, and the loop below would wait forever.
    close(fds[1]);
    std::string s;
    char buf[256];
    // Reads until the child closes its end (0) or an error (-1). The pipe is emptied before
    // waitpid because a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        s.append(buf, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that is killed or exits with another status has this mark added to its text, so the
    // comparison fails even if the line it wrote was the expected one.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        s += " (child failed)";
    return s;
}

// A lookup: "f NAME FILE" for a function count, "p FILE COLUMN LINE" for a
// point count.
std::string lookup(const std::string &query) {
    // Both kinds have at least three words, so one scan tells the kind and checks the shape;
    // anything shorter gives "?". The widths of 127 leave room for the terminating null in the
    // arrays of 128.
    char kind, a[128], b[128];
    int column = 0, line = 0;
    if (sscanf(query.c_str(), "%c %127s %127s", &kind, a, b) != 3)
        return "?";
    if (kind == 'f')
        return std::to_string(profile_function_count(intern_c_string(a), intern_c_string(b)));
    sscanf(query.c_str(), "%c %127s %d %d", &kind, a, &column, &line);
    return std::to_string(profile_point_count(intern_c_string(a), column, line));
}

// Reads each text as a profile file in turn and answers the lookups: the
// results of the reads, then those of the lookups, blank-separated.
std::string read_and_look_up(const std::vector<std::string> &files,
                             const std::vector<std::string> &queries) {
    // All the files are read in one child, so their counts add up in the same reader. Each read
    // result is followed by a blank and each lookup preceded by one: two good reads and two
    // lookups give "1 1 | 14 -1".
    return in_child([&] {
        std::string dir = temp_folder(), s;
        for (size_t i = 0; i < files.size(); i++) {
            std::string path = dir + "/prof" + std::to_string(i);
            write_file(path, files[i]);
            s += std::to_string(read_profile_file(path.c_str()));
            s += ' ';
            // Each file is deleted as soon as it has been read, so that the folder is empty when
            // rmdir comes.
            unlink(path.c_str());
        }
        s += "|";
        for (const std::string &q : queries) {
            s += ' ';
            s += lookup(q);
        }
        rmdir(dir.c_str());
        return s;
    });
}

const std::string example = "1 a.c 1 f 1 10 3 5 ? x 0 0 1 1 3 10 7";

// The expected text is in the form read_and_look_up builds: a 1 for each file accepted, a bar,
// then the counts. A lookup that finds nothing gives -1, which keeps it apart from a count of 0.
struct ReaderCase {
    const char *what;
    std::vector<std::string> files;
    std::vector<std::string> queries;
    const char *expected;
};

TEST(ProfileReader, ReadsMergesAndLooksUp) {
    // One longer than the 62 characters that are kept: the case expects the count 3 under the
    // first 62 letters and -1 under all 70.
    std::string long_name(70, 'n');
    // Repeated entries are summed by position or name, whether they come in one file or several: 7
    // + 7 gives 14. Sums stop at the largest int, so 2147483647 + 5 stays 2147483647. A point with
    // file index 0 can't be looked up but still takes its place in the list, so the point after it
    // merges with its partner.
    const ReaderCase cases[] = {
        {"an empty file", {""}, {"f f a.c", "p a.c 3 10"}, "1 | -1 -1"},
        {"one block", {example}, {"f f a.c", "p a.c 3 10", "p a.c 10 3", "f g a.c"},
         "1 | 5 7 -1 -1"},
        {"a block ended by a newline", {example + "\n"}, {"f f a.c", "p a.c 3 10"}, "1 | 5 7"},
        {"the same block twice", {example + " " + example}, {"f f a.c", "p a.c 3 10"},
         "1 | 10 14"},
        {"blocks split over lines and tabs",
         {"1\na.c\n1\nf\t1\t10\t3\t5\t?\tx\t0\t0\n1\n1 3 10 7\n" + example},
         {"f f a.c", "p a.c 3 10"}, "1 | 10 14"},
        {"a file name written otherwise", {example}, {"f f ./a.c", "p ./a.c 3 10"}, "1 | -1 -1"},
        {"a point without a file keeps its number",
         {"1 a.c 0 2 0 9 9 9 1 3 10 7", "1 a.c 0 2 0 9 9 9 1 3 10 7"},
         {"p a.c 3 10", "p a.c 9 9"}, "1 1 | 14 -1"},
        {"points listed in another order",
         {"1 a.c 0 2 1 3 10 7 1 4 11 1 1 a.c 0 2 1 4 11 2 1 3 10 5"},
         {"p a.c 3 10", "p a.c 4 11"}, "1 | 12 3"},
        {"functions and callers of two files",
         {"2 a.c b.c 3 g 2 0 9 4 f a.c 4 3 f 1 0 2 6 g b.c 0 9 h 1 0 1 1 ?? - 0 0 0"},
         {"f f a.c", "f g b.c", "f h a.c", "f g a.c", "f f b.c"}, "1 | 6 4 1 -1 -1"},
        {"a block followed by other text", {example + "\nend of runs\n"}, {"f f a.c"}, "1 | 5"},
        {"the largest number", {"1 a.c 1 f 1 1 1 2147483647 ? - 0 0 0"}, {"f f a.c"},
         "1 | 2147483647"},
        {"counts that add up beyond an int",
         {"1 a.c 1 f 1 1 1 2147483647 ? - 0 0 1 1 3 10 2147483647 "
          "1 a.c 1 f 1 1 1 5 ? - 0 0 1 1 3 10 5"},
         {"f f a.c", "p a.c 3 10"}, "1 | 2147483647 2147483647"},
        {"a name longer than 62 characters",
         {"1 a.c 1 " + long_name + " 1 1 1 3 ? - 0 0 0"},
         {"f " + long_name + " a.c", "f " + long_name.substr(0, 62) + " a.c"}, "1 | -1 3"},
        {"63 files", {"63" + [] { std::string s; for (int i = 1; i <= 63; i++) s += " f" + std::to_string(i) + ".c"; return s; }() + " 1 g 63 0 1 2 ? - 0 0 0"},
         {"f g f63.c"}, "1 | 2"},
    };
    for (const ReaderCase &c : cases)
        EXPECT_EQ(read_and_look_up(c.files, c.queries), c.expected) << c.what;
}

// Many points in one unit and in two files: the arrays grow past their
// first 200 slots, and a second run merges point by point.
TEST(ProfileReader, GrowsAndMergesManyPoints) {
    std::string block = "2 a.c b.c 0 450";
    std::vector<std::string> queries;
    std::string expected = "1 |";
    char text[96];
    for (int i = 0; i < 450; i++) {
        snprintf(text, sizeof text, " %d %d %d %d", i % 3 == 0 ? 2 : 1, i % 7, 1000 - i, i + 1);
        block += text;
        // A sample of the points is looked up. For i = 37 the query is "p a.c 2 963" and the
        // expected count 2 * 38 = 76, since the block appears twice in the file.
        if (i % 37 == 0) {
            snprintf(text, sizeof text, "p %s %d %d", i % 3 == 0 ? "b.c" : "a.c", i % 7, 1000 - i);
            queries.push_back(text);
            snprintf(text, sizeof text, " %d", 2 * (i + 1));
            expected += text;
        }
    }
    queries.push_back("p a.c 0 1000");
    expected += " -1";
    EXPECT_EQ(read_and_look_up({block + "\n" + block}, queries), expected);
}

// Malformed blocks make the whole file unusable, and nothing read from it
// is kept for a later file.
TEST(ProfileReader, RejectsMalformedBlocks) {
    // Each text is read first and a good file with only h second. The first read must give -1 and
    // the second 1, and f, g and the point of the bad file must be unknown afterwards. The last
    // case shows that a good block ahead of a bad one is dropped with it.
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"two blanks before a word", "1  a.c 0 0"},
        {"a function without a file", "1 a.c 1 f 0 10 3 5 ? x 0 0 0"},
        {"a function file index beyond the block's files", "1 a.c 1 f 2 10 3 5 ? x 0 0 0"},
        {"a point file index beyond the block's files", "1 a.c 0 1 2 3 10 7"},
        {"more than 63 files", "64" + [] { std::string s; for (int i = 1; i <= 64; i++) s += " f" + std::to_string(i) + ".c"; return s; }() + " 0 0"},
        {"a number beyond an int", "1 a.c 1 f 1 10 3 2147483648 ? x 0 0 0"},
        {"a file index far beyond an int", "1 a.c 0 1 99999999999999999999 3 10 7"},
        {"a letter for a number", "1 a.c 1 f 1 x 3 5 ? x 0 0 0"},
        {"an empty caller file", "1 a.c 1 f 1 10 3 5 ?  0 0 0"},
        {"a block cut in a function entry", "1 a.c 1 f 1 10 3"},
        {"a block cut before its points", "1 a.c 1 f 1 10 3 5 ? x 0 0"},
        {"a block cut in its points", "1 a.c 0 2 1 3 10 7 1 4"},
        {"a file name at the end of the file", "1 "},
        {"a good block, then a bad one", example + " 1 a.c 1 g 1 0 0 1 ? - 0 0 x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read_and_look_up({c.text, "1 b.c 1 h 1 0 0 1 ? - 0 0 0"},
                                   {"f f a.c", "f g a.c", "p a.c 3 10", "f h b.c"}),
                  "-1 1 | -1 -1 -1 1")
            << c.what;
}

// The reader has three answers: 1 for a file it took, -1 for a malformed one and 0 for one it
// could not open. Lookups after a failed open answer -1.
TEST(ProfileReader, ReportsAFileThatCannotBeOpened) {
    EXPECT_EQ(in_child([] {
                  return std::to_string(read_profile_file("/nonexistent/prof.out")) + " " +
                         std::to_string(profile_function_count(intern_c_string("f"),
                                                               intern_c_string("a.c")));
              }),
              "0 -1");
}

void set_up_types() { fixture::start_null_types(); }

// The lengths are printed in a fixed order that the expected strings depend on: function entry,
// return, function exit, unit end, call site, execution point.
std::string hook_counts() {
    return std::to_string(list_length(events.function_entry)) + " " +
           std::to_string(list_length(events.return_stmt)) + " " +
           std::to_string(list_length(events.function_exit)) + " " +
           std::to_string(list_length(events.unit_end)) + " " +
           std::to_string(list_length(events.call_site)) + " " +
           std::to_string(list_length(events.exec_point));
}

// Hands the options to both readers as the driver does; the result is
// profile_calls and the lengths of the hook lists.
std::string after_options(const std::vector<std::string> &args, const std::string &cwd = "") {
    // Each option goes to both readers, so each has to ignore what belongs to the other. The
    // change of folder happens in the child, which leaves the test program's own folder as it was;
    // it serves the bare "-a", which reads prof.out from the current folder.
    return in_child([&] {
        set_up_types();
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            return std::string("chdir failed");
        for (const std::string &a : args) {
            profiling_option(a.c_str());
            tracing_option(a.c_str());
        }
        return std::to_string(profile_calls) + " | " + hook_counts();
    });
}

TEST(ProfilingOption, ReadsTheNamedOrDefaultFile) {
    std::string dir = temp_folder();
    write_file(dir + "/prof.out", example);
    write_file(dir + "/bad", "1  a.c");
    write_file(dir + "/empty", "");
    // profile_calls is -1 until a file has been read and 0 after that, even for an empty file. A
    // missing or malformed file leaves it at -1 and attaches no hook.
    EXPECT_EQ(after_options({"-a"}, dir), "0 | 0 0 0 0 0 0");
    EXPECT_EQ(after_options({"-a" + dir + "/prof.out"}), "0 | 0 0 0 0 0 0");
    EXPECT_EQ(after_options({"-a" + dir + "/missing"}), "-1 | 0 0 0 0 0 0");
    EXPECT_EQ(after_options({"-a" + dir + "/bad"}), "-1 | 0 0 0 0 0 0");
    EXPECT_EQ(after_options({"-a" + dir + "/bad", "-a" + dir + "/empty"}), "0 | 0 0 0 0 0 0");
    // Once a file has been read, a later "-a" is not: the counts of the
    // first file stay the only ones.
    EXPECT_EQ(in_child([&] {
                  set_up_types();
                  profiling_option(("-a" + dir + "/empty").c_str());
                  profiling_option(("-a" + dir + "/prof.out").c_str());
                  return std::to_string(profile_calls) + " " + lookup("f f a.c");
              }),
              "0 -1");
    // A malformed file doesn't count as read, so the next "-a" is still taken: f gets its 5 from
    // prof.out.
    EXPECT_EQ(in_child([&] {
                  set_up_types();
                  profiling_option(("-a" + dir + "/bad").c_str());
                  profiling_option(("-a" + dir + "/prof.out").c_str());
                  return std::to_string(profile_calls) + " " + lookup("f f a.c");
              }),
              "0 5");
    for (const char *f : {"prof.out", "bad", "empty"})
        unlink((dir + "/" + f).c_str());
    rmdir(dir.c_str());
}

// The first of "-b" and "-C" decides. After "-C" a later "-b" adds no call-site or point hooks,
// and repeating either attaches nothing twice. Only the exact spellings count: "-bx" and "-Cb" are
// ignored.
TEST(ProfilingOption, AttachesHooksOnceForBOrC) {
    const struct {
        std::vector<std::string> args;
        const char *expected;
    } cases[] = {
        {{"-C"}, "-1 | 1 1 1 1 0 0"},
        {{"-b"}, "-1 | 1 1 1 1 1 1"},
        {{"-b", "-C"}, "-1 | 1 1 1 1 1 1"},
        {{"-C", "-b"}, "-1 | 1 1 1 1 0 0"},
        {{"-b", "-b"}, "-1 | 1 1 1 1 1 1"},
        {{"-target=null", "-bx", "-Cb", "-B", "-c", "-A", "x.c"}, "-1 | 0 0 0 0 0 0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(after_options(c.args), c.expected) << c.args[0];
}

// Each "-t" or "-tNAME" adds one entry hook and one return hook, and these pile up, also on top of
// those from "-C". The spellings with an equals sign attach nothing, which keeps "-target=null"
// from being taken for a trace function.
TEST(TracingOption, AttachesAPairOfHooksPerOption) {
    const struct {
        std::vector<std::string> args;
        const char *expected;
    } cases[] = {
        {{"-t"}, "-1 | 1 1 0 0 0 0"},
        {{"-t", "-tlog"}, "-1 | 2 2 0 0 0 0"},
        {{"-target=null", "-tx=y", "-t="}, "-1 | 0 0 0 0 0 0"},
        {{"-C", "-t"}, "-1 | 2 2 1 1 0 0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(after_options(c.args), c.expected) << c.args[0];
    // The hooks' datum is the tracing function: printf unless named.
    EXPECT_EQ(in_child([] {
                  set_up_types();
                  tracing_option("-t");
                  tracing_option("-tmy_trace");
                  std::string s;
                  // The list is a ring entered at its last item, which is why my_trace, attached
                  // second, comes out first. The do-while needs at least one item, which the two
                  // options supply. The minus after each name shows that the symbol is not marked
                  // as defined.
                  List *lp = events.function_entry;
                  do {
                      Symbol *p = (Symbol *)((EventHook *)lp->item)->datum;
                      s += std::string(p->name) + (p->defined ? "+" : "-") + " ";
                      lp = lp->next;
                  } while (lp != events.function_entry);
                  return s;
              }),
              "my_trace- printf- ");
}

}  // namespace
