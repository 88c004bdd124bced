// The result file under faults: whatever goes wrong, the run reports it in one line, exits
// with status 1 and leaves the folder exactly as it was (an old a.csv byte for byte, no
// temporary file left behind).
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/result_file.h"
#include "search/engine.h"
#include "state/shared_state.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

constexpr std::uint8_t w = 3;
const std::string old_result = "an older result, which must survive\n";
const std::string timing_prefix = "\x8C\x76\x8E\x5A\x8E\x9E\x8A\xD4\x82\xCD";

// A solved slot as the search would leave it; the writer does not care how it came about.
void fill_winner_slot() {
    clue_total = 20;
    worker_slot& s = slot[w];
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            s.grid[r][c] = static_cast<std::uint8_t>((r * 3 + r / 3 + c) % 9 + 1);
        }
    }
    for (std::uint8_t n = 0; n < 20; ++n) {
        s.clue_row[n] = n / 9;
        s.clue_col[n] = n % 9;
    }
    s.layout_kind = 2;
}

void limit(int resource, rlim_t value) {
    const rlimit r{value, value};
    if (::setrlimit(resource, &r) != 0) ::_exit(99);
}

struct output_fault {
    const char* name;
    std::function<void(const scratch_folder&)> prepare;
    std::string target;                // where the result goes, relative to the folder
    std::function<void()> child_setup;  // limits that only a child process may take on
    int reason;                         // errno whose text the error line carries
    bool needs_in_process;              // the fault cannot survive an exec
    bool seen_beforehand;               // the target shows it before anything is written
};

// The undefined-behaviour checker needs descriptors of its own to check a stream's type, so
// a run without any ends in a report of the checker, not in the fault under test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool descriptors_can_run_out = false;
#else
constexpr bool descriptors_can_run_out = true;
#endif

const std::vector<output_fault>& output_faults() {
    static const std::vector<output_fault> faults = {
        {"the target is a folder",
         [](const scratch_folder& d) {
             ::mkdir((d / "a.csv").c_str(), 0755);
             write_file(d / "a.csv/kept", "inside the folder\n");
         },
         "a.csv", {}, EISDIR, false, true},
        // Tests run as root, so no permission bit keeps the temporary file from being made;
        // a missing folder and an exhausted descriptor table do.
        {"the target folder is missing",
         [](const scratch_folder& d) { write_file(d / "a.csv", old_result); },
         "missing/a.csv", {}, ENOENT, false, true},
        {"no descriptor left for the temporary file",
         [](const scratch_folder& d) { write_file(d / "a.csv", old_result); },
         "a.csv", [] { limit(RLIMIT_NOFILE, 0); }, EMFILE, true, false},
        // The file is a few hundred bytes: the first 100 reach the disk, the rest fail.
        {"a write fails part-way",
         [](const scratch_folder& d) { write_file(d / "a.csv", old_result); },
         "a.csv",
         [] {
             ::signal(SIGXFSZ, SIG_IGN);
             limit(RLIMIT_FSIZE, 100);
         },
         EFBIG, false, false},
    };
    return faults;
}

// The end of clue20's run (write, report, timing line) in the folder of the fault.
TEST(OutputFaults, Clue20ReportsAndLeavesTheFolderAsItWas) {
    fill_winner_slot();
    for (const output_fault& f : output_faults()) {
        if (f.reason == EMFILE && !descriptors_can_run_out) continue;
        SCOPED_TRACE(f.name);
        scratch_folder dir;
        f.prepare(dir);
        const auto before = snapshot(dir.path());
        const child_result run = run_in_child(
            [&] {
                if (::chdir(dir.path().c_str()) != 0) ::_exit(98);
                if (f.child_setup) f.child_setup();
            },
            [&] { return finish_run(f.target, format_result_file(w), elapsed_clock_ms(), std::cout, std::cerr); });
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "clue20: cannot write '" + f.target + "': " + std::strerror(f.reason) + "\n");
        const auto out = split_lines(run.out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].rfind(timing_prefix, 0), 0u) << "the timing line is printed all the same";
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// The same faults through clue20-tool replay, a real process: a target that shows its fault
// is refused before the search, the others are found when the puzzle is written.
TEST(OutputFaults, ReplayReportsAndLeavesTheFolderAsItWas) {
    for (const output_fault& f : output_faults()) {
        if (f.needs_in_process) continue;
        SCOPED_TRACE(f.name);
        scratch_folder dir;
        f.prepare(dir);
        const auto before = snapshot(dir.path());
        const std::string target = dir / f.target;
        // Worker 0 of base seed 9241 solves its attempt 94: a fraction of a second.
        const child_result run = run_program(
            CLUE20_TOOL_PATH, {"replay", "--seed", "9241", "--worker", "0", "--out", target},
            f.child_setup);
        EXPECT_EQ(run.status, 2);
        const auto lines = split_lines(run.err);
        ASSERT_EQ(lines.size(), f.seen_beforehand ? 1u : 2u) << run.err;
        if (!f.seen_beforehand) {
            EXPECT_EQ(lines[0].rfind("solved at attempt 94 ", 0), 0u) << lines[0];
        }
        EXPECT_EQ(lines.back(), "clue20-tool replay: cannot write '" + target +
                                    "': " + std::strerror(f.reason));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// Names of files created in a folder, as inotify saw them.
class creation_watch {
public:
    explicit creation_watch(const std::string& folder)
        : fd_(::inotify_init1(IN_NONBLOCK)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE) < 0) {
            throw std::runtime_error("inotify is not available");
        }
    }
    ~creation_watch() { ::close(fd_); }

    std::vector<std::string> created() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) names.emplace_back(e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return names;
    }

private:
    int fd_;
};

// A writer that used a fixed temporary name would write through a link planted there
// beforehand. This one makes a fresh, unpredictable file with O_EXCL and renames it over the
// target.
TEST(OutputFaults, PlantedLinksAreNeverFollowed) {
    fill_winner_slot();
    scratch_folder clean;
    std::string error;
    ASSERT_TRUE(write_result_file(clean / "a.csv", format_result_file(w), error)) << error;
    const std::string expected = read_file(clean / "a.csv");

    scratch_folder dir;
    const std::vector<std::string> planted = {"a.csv.tmp", "a.csv~",      "a.csv.new", ".a.csv",
                                              "a.csv.XXXXXX", "a.csv.swp", ".a.csv.clue20-tmp.XXXXXX"};
    for (const std::string& name : planted) {
        ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / name).c_str()), 0);
    }

    creation_watch watch(dir.path());
    ASSERT_TRUE(write_result_file(dir / "a.csv", format_result_file(w), error)) << error;
    ASSERT_TRUE(write_result_file(dir / "a.csv", format_result_file(w), error)) << error;

    EXPECT_NE(::access((dir / "victim").c_str(), F_OK), 0) << "a planted link was followed";
    for (const std::string& name : planted) {
        char target[4096] = {};
        ASSERT_GT(::readlink((dir / name).c_str(), target, sizeof target - 1), 0) << name;
        EXPECT_EQ(target, dir / "victim") << name;
    }
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "a.csv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "made with the mode of a plainly created file";
    EXPECT_EQ(read_file(dir / "a.csv"), expected);

    // Each write made its own temporary file, named as the tool's with a random suffix, and
    // removed or renamed it.
    std::set<std::string> temporaries;
    for (const std::string& name : watch.created()) {
        if (name == "a.csv") continue;
        EXPECT_EQ(name.rfind(".a.csv.clue20-tmp.", 0), 0u) << name;
        EXPECT_EQ(name.size(), std::string(".a.csv.clue20-tmp.XXXXXX").size()) << name;
        EXPECT_EQ(std::count(planted.begin(), planted.end(), name), 0) << name;
        EXPECT_NE(::access((dir / name).c_str(), F_OK), 0) << name << " was left behind";
        temporaries.insert(name);
    }
    EXPECT_EQ(temporaries.size(), 2u);
}

}  // namespace
