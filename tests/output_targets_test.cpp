// What the file writer does with each kind of thing an output path can name: links are
// followed and stay links, devices, FIFOs and sockets are written as they stand, an existing
// file keeps its mode and owner, a folder that takes no new file gets its file rewritten in
// place with a notice, and "-" is standard output. Each case checks the status, what was said
// on stderr and everything in the folder afterwards. Device nodes and FIFOs are made in a
// scratch folder; permission cases run the write as the unprivileged user 65534.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "files/replace_file.h"
#include "files/run_lock.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
const std::string content = "4,\n1,\n2,\n";
const std::string old_content = "an older file, longer than the new one\n";

// Everything in `folder`, recursively, without reading devices or FIFOs: relative name ->
// "file MODE: bytes" (with "owner UID" for a file not owned by root), "link -> target",
// "folder", "char MAJOR,MINOR", "fifo" or "socket".
std::map<std::string, std::string> listing(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().lexically_relative(folder).string();
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0) throw std::runtime_error("cannot look at " + name);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
        std::string& d = entries[name];
        if (S_ISLNK(st.st_mode)) {
            d = "link -> " + fs::read_symlink(e.path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            d = "folder";
        } else if (S_ISCHR(st.st_mode)) {
            d = "char " + std::to_string(major(st.st_rdev)) + "," + std::to_string(minor(st.st_rdev));
        } else if (S_ISFIFO(st.st_mode)) {
            d = "fifo";
        } else if (S_ISSOCK(st.st_mode)) {
            d = "socket";
        } else {
            d = std::string("file ") + mode;
            if (st.st_uid != 0) d += " owner " + std::to_string(st.st_uid);
            d += ": " + read_file(e.path().string());
        }
    }
    return entries;
}

void make_file(const std::string& path, const std::string& bytes, mode_t mode, uid_t owner = 0) {
    write_file(path, bytes);
    if (::chmod(path.c_str(), mode) != 0 || ::chown(path.c_str(), owner, owner) != 0) {
        throw std::runtime_error("cannot set up " + path);
    }
}

// Makes a device node; false when the system does not let us.
bool make_node(const std::string& path, unsigned minor_number) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, minor_number)) == 0;
}

void make_link(const std::string& target, const std::string& path) {
    if (::symlink(target.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot link " + path);
}

// The other end of a FIFO or socket: started before the write; the returned function waits
// for the write to be over and gives what arrived.
using peer_start = std::function<std::function<std::string()>(const std::string& path)>;

// Reads `path` to its end in a child process, which an alarm ends should no writer come.
std::function<std::string()> read_fifo_in_child(const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(20);
        const int fd = ::open(path.c_str(), O_RDONLY);
        char buffer[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            if (::write(fds[1], buffer, static_cast<std::size_t>(n)) != n) ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    return [pid, fd = fds[0]] {
        std::string got;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            got.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        ::waitpid(pid, nullptr, 0);
        return got;
    };
}

// Listens on a stream socket at `path`; the returned function takes one pending connection
// (waiting at most 20 s) and reads it to its end.
std::function<std::string()> listen_on_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0) {
        throw std::runtime_error("cannot listen on " + path);
    }
    return [fd] {
        std::string got;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20000) == 1) {
            const int c = ::accept(fd, nullptr, nullptr);
            char buffer[4096];
            for (ssize_t n; c >= 0 && (n = ::read(c, buffer, sizeof buffer)) > 0;) {
                got.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(c);
        }
        ::close(fd);
        return got;
    };
}

struct target_case {
    const char* name;
    // Sets up the folder; returns why the case cannot run here, or "" when it can.
    std::function<std::string(const scratch_folder&)> prepare;
    std::string target;          // relative to the folder, or "-"
    bool as_nobody;              // the write runs as user and group 65534
    bool expect_checkable;       // what check_writable says beforehand
    int status;                  // 0 written, 1 failed
    std::string err;             // stderr of the write; "<dir>" stands for the folder
    std::map<std::string, std::string> after;  // the folder afterwards
    peer_start peer = {};        // reads the FIFO or socket
};

void PrintTo(const target_case& c, std::ostream* os) { *os << c.name; }

std::string with_folder(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("<dir>")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

const std::string file_new = "file 0644: " + content;
const std::string file_old = "file 0644: " + old_content;

const target_case target_cases[] = {
    {"LinkToFile",
     [](const scratch_folder& d) {
         make_file(d / "real.csv", old_content, 0640);
         make_link("real.csv", d / "a.csv");
         return "";
     },
     "a.csv", false, true, 0, "",
     {{"a.csv", "link -> real.csv"}, {"real.csv", "file 0640: " + content}}},
    // A relative link is read from the folder that holds it, and chains are followed to the
    // end; the temporary file is made next to the final target.
    {"LinkChainIntoAnotherFolder",
     [](const scratch_folder& d) {
         ::mkdir((d / "sub").c_str(), 0755);
         make_file(d / "real.csv", old_content, 0644);
         make_link("sub/b.csv", d / "a.csv");
         make_link("../real.csv", d / "sub/b.csv");
         return "";
     },
     "a.csv", false, true, 0, "",
     {{"a.csv", "link -> sub/b.csv"},
      {"sub", "folder"},
      {"sub/b.csv", "link -> ../real.csv"},
      {"real.csv", file_new}}},
    {"DanglingLinkCreatesItsTarget",
     [](const scratch_folder& d) {
         ::mkdir((d / "sub").c_str(), 0755);
         make_link("sub/new.csv", d / "a.csv");
         return "";
     },
     "a.csv", false, true, 0, "",
     {{"a.csv", "link -> sub/new.csv"}, {"sub", "folder"}, {"sub/new.csv", file_new}}},
    {"DanglingLinkIntoAMissingFolder",
     [](const scratch_folder& d) {
         make_link("missing/new.csv", d / "a.csv");
         return "";
     },
     "a.csv", false, false, 1, "cannot write '<dir>/a.csv': No such file or directory\n",
     {{"a.csv", "link -> missing/new.csv"}}},
    {"LinkLoop",
     [](const scratch_folder& d) {
         make_link("b", d / "a.csv");
         make_link("a.csv", d / "b");
         return "";
     },
     "a.csv", false, false, 1, "cannot write '<dir>/a.csv': Too many levels of symbolic links\n",
     {{"a.csv", "link -> b"}, {"b", "link -> a.csv"}}},
    {"LinkToADevice",
     [](const scratch_folder& d) {
         if (!make_node(d / "null", 3)) return "mknod is not permitted here";
         make_link("null", d / "a.csv");
         return "";
     },
     "a.csv", false, true, 0, "", {{"a.csv", "link -> null"}, {"null", "char 1,3"}}},
    {"NullDeviceNode",
     [](const scratch_folder& d) { return make_node(d / "null", 3) ? "" : "mknod is not permitted here"; },
     "null", false, true, 0, "", {{"null", "char 1,3"}}},
    // A device that refuses the bytes is a failure, and stays the device it was.
    {"FullDeviceNode",
     [](const scratch_folder& d) { return make_node(d / "full", 7) ? "" : "mknod is not permitted here"; },
     "full", false, true, 1, "cannot write '<dir>/full': No space left on device\n",
     {{"full", "char 1,7"}}},
    {"FifoReadByAChild",
     [](const scratch_folder& d) {
         if (::mkfifo((d / "fifo").c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
         return "";
     },
     "fifo", false, true, 0, "", {{"fifo", "fifo"}}, read_fifo_in_child},
    {"SocketWithAListener", [](const scratch_folder&) { return ""; }, "sock", false, true, 0, "",
     {{"sock", "socket"}}, listen_on_socket},
    {"FileOfAnotherOwnerKeepsModeAndOwner",
     [](const scratch_folder& d) {
         make_file(d / "a.csv", old_content, 0604, nobody);
         return "";
     },
     "a.csv", false, true, 0, "", {{"a.csv", "file 0604 owner 65534: " + content}}},
    // A read-only file in a folder that takes new files is replaced, as a new file would be
    // made there; its mode stays.
    {"ReadOnlyFile",
     [](const scratch_folder& d) {
         make_file(d / "a.csv", old_content, 0444, nobody);
         return "";
     },
     "a.csv", true, true, 0, "", {{"a.csv", "file 0444 owner 65534: " + content}}},
    {"ReadOnlyFolderWithWritableFile",
     [](const scratch_folder& d) {
         make_file(d / "a.csv", old_content, 0644, nobody);
         ::chmod(d.path().c_str(), 0555);
         return "";
     },
     "a.csv", true, true, 0,
     "notice: wrote '<dir>/a.csv' in place, not atomically: its folder takes no new file "
     "(Permission denied)\n",
     {{"a.csv", "file 0644 owner 65534: " + content}}},
    {"ReadOnlyFolderWithReadOnlyFile",
     [](const scratch_folder& d) {
         make_file(d / "a.csv", old_content, 0444, nobody);
         ::chmod(d.path().c_str(), 0555);
         return "";
     },
     "a.csv", true, false, 1, "cannot write '<dir>/a.csv': Permission denied\n",
     {{"a.csv", "file 0444 owner 65534: " + old_content}}},
    {"ReadOnlyFolderWithoutTheFile",
     [](const scratch_folder& d) {
         ::chmod(d.path().c_str(), 0555);
         return "";
     },
     "a.csv", true, false, 1, "cannot write '<dir>/a.csv': Permission denied\n", {}},
    {"Folder",
     [](const scratch_folder& d) {
         ::mkdir((d / "a.csv").c_str(), 0755);
         return "";
     },
     "a.csv", false, false, 1, "cannot write '<dir>/a.csv': Is a directory\n", {{"a.csv", "folder"}}},
    {"StandardOutput", [](const scratch_folder&) { return ""; }, "-", false, true, 0, "", {}},
};

class OutputTargets : public testing::TestWithParam<target_case> {};

TEST_P(OutputTargets, StatusMessageAndFolderAfterwards) {
    const target_case& c = GetParam();
    if (c.as_nobody && ::geteuid() != 0) GTEST_SKIP() << "needs root to run the write as another user";
    scratch_folder dir;
    if (c.as_nobody && ::chown(dir.path().c_str(), nobody, nobody) != 0) FAIL() << "chown failed";
    if (const std::string why = c.prepare(dir); !why.empty()) GTEST_SKIP() << why;
    const std::string path = c.target == "-" ? "-" : dir / c.target;
    const auto received = c.peer ? c.peer(path) : std::function<std::string()>();

    const child_result run = run_in_child(
        [&] {
            ::umask(022);
            if (c.as_nobody && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 ||
                                ::setuid(nobody) != 0)) {
                ::_exit(99);
            }
        },
        [&] {
            std::string error, notice;
            const bool checkable = check_writable(path, error);
            if (checkable != c.expect_checkable) std::cerr << "check_writable said " << checkable << ": ";
            error.clear();
            const bool ok = write_file_replacing(path, content, error, &notice);
            if (!ok) std::cerr << error << "\n";
            if (!notice.empty()) std::cerr << "notice: " << notice << "\n";
            return ok ? 0 : 1;
        });
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, with_folder(c.err, dir.path()));
    EXPECT_EQ(run.out, c.target == "-" ? content : "");
    if (received) {
        EXPECT_EQ(received(), content);
    }
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(listing(dir.path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(Writer, OutputTargets, testing::ValuesIn(target_cases),
                         [](const testing::TestParamInfo<target_case>& row) {
                             return std::string(row.param.name);
                         });

// Links are followed by the kernel, not by reading them and opening what they name, so the
// kernel's refusals hold: a link planted in a shared sticky folder by another user, or any
// link on a file system mounted not to follow them. The second is made here: a tmpfs mounted
// "nosymfollow" in a mount namespace of the child's own. A refused link fails the check before
// the work and the write, says why, and leaves the folder as it was; a plain file beside it is
// written as usual.
TEST(OutputTargets, LinksTheKernelRefusesToFollowAreNotFollowed) {
    scratch_folder dir;
    constexpr int cannot_mount = 77;
    const child_result run = run_in_child(
        [&] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", dir.path().c_str(), "tmpfs", MS_NOSYMFOLLOW, "size=1m") != 0) {
                ::_exit(cannot_mount);
            }
            ::umask(022);
        },
        [&] {
            make_file(dir / "real.csv", old_content, 0644);
            make_link("real.csv", dir / "to-file.csv");
            make_link("new.csv", dir / "dangling.csv");
            for (const char* name : {"to-file.csv", "dangling.csv", "plain.csv"}) {
                std::string error;
                const bool checkable = check_writable(dir / name, error);
                std::cout << name << ": check " << checkable;
                error.clear();
                const bool written = write_file_replacing(dir / name, content, error);
                std::cout << ", write " << written << (error.empty() ? "" : ", " + error) << "\n";
            }
            for (const auto& [name, entry] : listing(dir.path())) std::cout << name << ": " << entry << "\n";
            return 0;
        });
    if (run.status == cannot_mount) GTEST_SKIP() << "no tmpfs can be mounted in a mount namespace here";
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string refused = "(the system does not let this link be followed here)";
    EXPECT_EQ(run.out, with_folder("to-file.csv: check 0, write 0, cannot write '<dir>/to-file.csv': "
                                   "Too many levels of symbolic links " + refused + "\n"
                                   "dangling.csv: check 0, write 0, cannot write '<dir>/dangling.csv': "
                                   "Too many levels of symbolic links " + refused + "\n"
                                   "plain.csv: check 1, write 1\n"
                                   "dangling.csv: link -> new.csv\n"
                                   "plain.csv: " + file_new + "\n"
                                   "real.csv: " + file_old + "\n"
                                   "to-file.csv: link -> real.csv\n",
                                   dir.path()));
}

// Standard output that refuses the bytes is a failure like any other target.
TEST(OutputTargets, StandardOutputOnAFullDevice) {
    scratch_folder dir;
    if (!make_node(dir / "full", 7)) GTEST_SKIP() << "mknod is not permitted here";
    const child_result run = run_in_child(
        [&] {
            const int fd = ::open((dir / "full").c_str(), O_WRONLY);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(99);
        },
        [&] {
            std::string error;
            if (write_file_replacing("-", content, error)) return 0;
            std::cerr << error << "\n";
            return 1;
        });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "cannot write to standard output: No space left on device\n");
}

// replay --out - and show --svg - print what they would have written, and make no file "-".
TEST(OutputTargets, ToolsTakeADashForStandardOutput) {
    scratch_folder dir;
    const auto in_folder = [&] {
        if (::chdir(dir.path().c_str()) != 0) ::_exit(98);
    };
    const child_result to_file =
        run_program(CLUE20_TOOL_PATH, {"replay", "--seed", "9241", "--worker", "0"}, in_folder);
    ASSERT_EQ(to_file.status, 0) << to_file.err;
    const child_result to_stdout = run_program(
        CLUE20_TOOL_PATH, {"replay", "--seed", "9241", "--worker", "0", "--out", "-"}, in_folder);
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.out, read_file(dir / "a.csv"));
    EXPECT_EQ(to_stdout.err.find("wrote"), std::string::npos) << to_stdout.err;

    const child_result svg = run_program(CLUE20_TOOL_PATH, {"show", "--svg", "-"}, in_folder);
    EXPECT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(svg.out.rfind("<?xml", 0), 0u);
    EXPECT_EQ(svg.out.substr(svg.out.size() - 7), "</svg>\n");
    EXPECT_EQ(svg.err, "");
    EXPECT_EQ(listing(dir.path()).size(), 1u) << "only a.csv";
}

// The one output check every writing command makes before any work. Each command is run
// against each fault with the folder's files read beforehand; it must refuse with status 2,
// say why in the line that names the output, and leave every file as it was.
//  - the output is the file standard input reads ("cmd - --out p.txt < p.txt");
//  - the output is a FIFO that nobody reads (the command would block forever);
//  - the output is a link that another user planted in a shared sticky folder (as root; the
//    kernel's protection of such links may be off, and is not relied on).
struct writer_case {
    const char* name;
    std::vector<std::string> args;  // "<out>" stands for the output
    const char* input_name;         // the input file, made in the folder; the first four read it as "-"
};

const writer_case writer_cases[] = {
    {"Book", {"book", "-", "--out", "<out>"}, "p.txt"},
    {"Transform", {"transform", "-", "--out", "<out>", "--quiet"}, "p.txt"},
    {"ShowSvg", {"show", "--svg", "<out>", "--number", "1", "-"}, "p.txt"},
    {"Merge", {"merge", "<out>", "-"}, "c.csv"},
    {"Replay", {"replay", "--seed", "5", "--method", "climb/0123/easy-beyond", "--out", "<out>"}, "c.csv"},
    {"Generate", {"generate", "--count", "1", "--first-seed", "5", "--method", "climb", "--quiet", "--out", "<out>"},
     "c.csv"},
};

void PrintTo(const writer_case& c, std::ostream* os) { *os << c.name; }

class OutputCheck : public testing::TestWithParam<writer_case> {};

// A collection of one climbed puzzle, and the first lines of the book fixture, as inputs.
const std::string one_record =
    "stream,seed,attempts,kind,puzzle,solution,passes,hidden_singles,naked_pairs,naked_triples,x_wing,"
    "naked_singles,rating,difficulty,score,minimal,method\n"
    "0,5,28895,0,...5.1.....8.4.6....9...3...3.....7..1.....5.2...9...1...7.4......2.5.....6...8..,"
    "462531789378942615159876342934158276617423958285697431821764593793285164546319827,3,44,22,4,6,17,singles,"
    "easy,62,yes,climb/0123/easy-beyond\n";

child_result run_writer(const writer_case& c, const scratch_folder& dir, const std::string& out,
                        const std::string& stdin_path) {
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "<out>" ? out : a);
    return run_program(CLUE20_TOOL_PATH, args, [&] {
        if (::chdir(dir.path().c_str()) != 0) ::_exit(98);
        const int fd = ::open(stdin_path.c_str(), O_RDONLY);
        if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) ::_exit(97);
    });
}

void make_inputs(const scratch_folder& dir) {
    write_file(dir / "p.txt", read_file(std::string(CLUE20_TEST_DATA) + "/book.txt"));
    write_file(dir / "c.csv", one_record);
}

// Only the writers that read an input: replay and generate read none.
class OutputCheckOfAReader : public testing::TestWithParam<writer_case> {};

TEST_P(OutputCheckOfAReader, OutputThatIsStandardInputIsRefused) {
    const writer_case& c = GetParam();
    scratch_folder dir;
    make_inputs(dir);
    const auto before = listing(dir.path());
    const child_result run = run_writer(c, dir, c.input_name, dir / c.input_name);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(std::string("'") + c.input_name + "' would overwrite the file standard input reads"), std::string::npos)
        << run.err;
    EXPECT_EQ(listing(dir.path()), before);
}

TEST_P(OutputCheck, FifoWithoutAReaderIsRefusedAtOnce) {
    const writer_case& c = GetParam();
    scratch_folder dir;
    make_inputs(dir);
    if (::mkfifo((dir / "fifo").c_str(), 0644) != 0) FAIL() << "mkfifo failed";
    const auto before = listing(dir.path());
    const child_result run = run_writer(c, dir, "fifo", dir / c.input_name);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("cannot write 'fifo': no process reads this FIFO"), std::string::npos) << run.err;
    EXPECT_EQ(listing(dir.path()), before);
}

TEST_P(OutputCheck, LinkPlantedInASharedFolderIsNotFollowed) {
    const writer_case& c = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link as another user";
    scratch_folder dir;
    make_inputs(dir);
    write_file(dir / "victim", old_content);
    ::mkdir((dir / "shared").c_str(), 0777);
    ::chmod((dir / "shared").c_str(), 01777);
    make_link(dir / "victim", dir / "shared/planted");
    if (::lchown((dir / "shared/planted").c_str(), nobody, nobody) != 0) FAIL() << "lchown failed";
    const auto before = listing(dir.path());
    const child_result run = run_writer(c, dir, "shared/planted", dir / c.input_name);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("cannot write 'shared/planted': it leads through a link that another user made in a "
                           "shared folder, which is never followed"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(listing(dir.path()), before);
    // The caller's own link there is followed as any other.
    ::unlink((dir / "shared/planted").c_str());
    make_link(dir / "victim", dir / "shared/own");
    if (std::string(c.name) == "Generate" || std::string(c.name) == "Replay") {
        const child_result own = run_writer(c, dir, "shared/own", dir / c.input_name);
        EXPECT_EQ(own.status, 0) << own.err;
        EXPECT_NE(read_file(dir / "victim"), old_content);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, OutputCheck, testing::ValuesIn(writer_cases),
                         [](const testing::TestParamInfo<writer_case>& row) { return std::string(row.param.name); });
INSTANTIATE_TEST_SUITE_P(Readers, OutputCheckOfAReader, testing::ValuesIn(writer_cases, writer_cases + 4),
                         [](const testing::TestParamInfo<writer_case>& row) { return std::string(row.param.name); });

// Every name of one output shares one journal and one lock: while a run holds the lock of
// c.csv's journal (taken here, by this process), a run on a link to c.csv is refused at once
// with the holder's pid, and the files stay as they were.
TEST(OutputCheck, RunThroughALinkMeetsTheLockOfTheRealFile) {
    scratch_folder dir;
    make_inputs(dir);
    make_link("c.csv", dir / "alias.csv");
    // Looked at before the lock is taken: reading the lock file would let the lock go.
    const auto before = listing(dir.path());
    run_lock held;
    pid_t holder = -1;
    std::string error;
    ASSERT_TRUE(held.take(dir / "c.csv.journal", holder, error)) << error;
    const writer_case generate = writer_cases[5];
    const child_result run = run_writer(generate, dir, "alias.csv", dir / "c.csv");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "clue20-tool generate: another run (process " + std::to_string(::getpid()) +
                           ") is writing c.csv.journal; wait for it or stop it\n");
    auto after = listing(dir.path());
    after.erase("c.csv.journal.lock");
    EXPECT_EQ(after, before);
}

}  // namespace
