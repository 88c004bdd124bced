// clue20-tool generate and merge as people run them: the same collection whatever the
// threads, shards and interruptions, and every record what `replay` finds.
//
// The streams used solve early: first seed 1667 runs streams 0 and 1 (seeds 1667 and 1668),
// solved at attempts 74823 and 1506.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "collection/collection_format.h"
#include "collection/collection_run.h"
#include "collection/collection_journal.h"
#include "collection/collection_parse.h"
#include "collection/collection_stream.h"
#include "judges/solution_counter.h"
#include "puzzle/canonical_form.h"
#include "puzzle/result_reader.h"
#include "tests/child_process.h"
#include "tests/scratch_folder.h"

namespace {

const std::vector<std::string> two_streams = {"--count", "2", "--first-seed", "1667", "--quiet"};

child_result generate(const std::vector<std::string>& run, std::vector<std::string> more) {
    // The search unless the test names a method.
    std::vector<std::string> args = {"generate"};
    args.insert(args.end(), run.begin(), run.end());
    args.insert(args.end(), more.begin(), more.end());
    if (std::find(args.begin(), args.end(), "--method") == args.end()) args.insert(args.begin() + 1, {"--method", "search"});
    return run_tool(args);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The journal as it stands while a run goes on: nothing before the run has made it.
std::string journal_so_far(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A collection as versions before the ladder wrote it: csv without the scale and hardest
// columns, jsonl without those keys, the difficulty in the older word of the record's rating.
std::string pre_ladder(const std::string& text) {
    const auto older_word = [](const std::string& rating) -> std::string {
        if (rating == "singles") return "easy";
        if (rating == "pairs") return "medium";
        if (rating == "triples") return "hard";
        return rating == "x-wing" ? "expert" : "beyond";
    };
    std::string out;
    for (const std::string& line : split_lines(text)) {
        if (line.rfind("stream,", 0) == 0) {
            std::string head = line;
            head.erase(head.find(",scale,hardest"), 14);
            out += head + "\n";
        } else if (line.rfind("{", 0) == 0) {
            const std::size_t r = line.find("\"rating\":\"") + 10, d = line.find(",\"difficulty\":");
            const std::size_t score = line.find(",\"score\":");
            out += line.substr(0, d) + ",\"difficulty\":\"" + older_word(line.substr(r, line.find('"', r) - r)) + "\"" +
                   line.substr(score) + "\n";
        } else {
            std::vector<std::string> f;
            for (std::size_t at = 0;;) {
                const std::size_t comma = line.find(',', at);
                f.push_back(line.substr(at, comma - at));
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
            f[13] = older_word(f[12]);
            f.erase(f.begin() + 14, f.begin() + 16);
            std::string row;
            for (const std::string& x : f) row += (row.empty() ? "" : ",") + x;
            out += row + "\n";
        }
    }
    return out;
}

// The collection of a run made with one thread, the yardstick of every other way to make it.
std::string made_with_one_thread(const std::vector<std::string>& run) {
    scratch_folder dir;
    const child_result made = generate(run, {"--threads", "1", "--out", dir / "c.csv"});
    EXPECT_EQ(made.status, 0) << made.err;
    return read_file(dir / "c.csv");
}

// The two-stream collection, made once.
const std::string& reference_csv() {
    static const std::string bytes = made_with_one_thread(two_streams);
    return bytes;
}

std::vector<collection_record> records_of(const std::string& bytes) {
    std::vector<collection_record> records;
    puzzle_format format;
    std::string error;
    EXPECT_TRUE(read_collection(bytes, records, format, error)) << error;
    return records;
}

TEST(Generate, TheCollectionIsTheSameForAnyThreadCountAndFormat) {
    scratch_folder dir;
    const std::vector<collection_record> records = records_of(reference_csv());
    ASSERT_EQ(records.size(), 2u);
    for (const char* threads : {"2", "8"}) {
        const child_result run = generate(two_streams, {"--threads", threads, "--out", dir / "c.csv"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_file(dir / "c.csv"), reference_csv()) << threads << " threads";
        EXPECT_FALSE(exists(dir / "c.csv.journal"));
    }
    for (const puzzle_format format : {puzzle_format::jsonl, puzzle_format::lines}) {
        const child_result run =
            generate(two_streams, {"--threads", "2", "--format", format_name(format), "--out", dir / "c"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string expected;
        for (const collection_record& r : records) expected += format_collection_record(r, format);
        EXPECT_EQ(read_file(dir / "c"), expected);
    }
}

TEST(Generate, EveryRecordIsWhatReplayOfItsSeedFinds) {
    scratch_folder dir;
    for (const collection_record& r : records_of(reference_csv())) {
        const child_result run = run_tool({"replay", "--seed", std::to_string(r.seed), "--worker", "0", "--out", dir / "a.csv"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("solved at attempt " + std::to_string(r.attempts) + " "), std::string::npos) << run.err;
        result_puzzle replayed;
        read_error error;
        ASSERT_TRUE(read_result(read_file(dir / "a.csv"), replayed, error)) << error.message;
        EXPECT_EQ(replayed.layout_kind, r.kind);
        EXPECT_EQ(puzzle_text(givens_of(replayed.clues)), puzzle_text(r.puzzle));
        EXPECT_EQ(replayed.solution, r.solution);
    }
}

TEST(Generate, ResumesFromTheJournalAndDropsALineCutByACrash) {
    scratch_folder dir;
    const std::string lines = reference_csv().substr(reference_csv().find('\n') + 1);
    const std::string row_0 = lines.substr(0, lines.find('\n'));
    const std::string row_1 = lines.substr(lines.find('\n') + 1);
    // What kill -9 leaves after stream 1 was journalled and stream 0 was half written.
    const std::string journal = dir / "c.csv.journal";
    collection_record r1;
    std::string error;
    ASSERT_TRUE(parse_collection_line(row_1.substr(0, row_1.size() - 1), puzzle_format::csv, r1, error));
    write_file(journal, "clue20-tool generate journal: first-seed=1667 count=2 kinds=0,1,2,3 min-rating=singles shard=0/1\n" +
                            journal_line(r1) + row_0.substr(0, 120));
    write_file(dir / "c.csv", "kept until the run is done\n");

    const child_result run = generate({"--count", "2", "--first-seed", "1667"},
                                      {"--threads", "1", "--out", dir / "c.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("1 of 2 puzzles found before; 1 cut or damaged line dropped"), std::string::npos) << run.err;
    // This run's own work, then the collection's: stream 1 took 1506 attempts in the run before.
    EXPECT_NE(run.err.find("2 puzzles (1 from the journal), 74823 attempts"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("; the collection so far, over all its runs: 76329 attempts;"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(dir / "c.csv"), reference_csv());
    EXPECT_FALSE(exists(journal));
}

TEST(Generate, AStreamResumesFromItsLastPositionWithoutRepeatingAttempts) {
    // Where stream 0 stood after 50000 attempts, as the run's checkpoint would keep it.
    prepare_stream_searches();
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> attempts{0};
    stream_position stood;
    collection_record unused;
    std::thread watcher([&] {
        while (attempts.load() < 50000) std::this_thread::yield();
        stop.store(true);
    });
    search_stream(0, 1667, {}, 3, stop, attempts, unused, {}, [&](const stream_position& p) { stood = p; });
    watcher.join();
    ASSERT_EQ(stood.attempts, attempts.load());

    scratch_folder dir;
    write_file(dir / "c.csv.journal", "clue20-tool generate journal: first-seed=1667 count=2 kinds=0,1,2,3 "
                                      "min-rating=singles shard=0/1\n" +
                                          journal_position_line(0, stood));
    const child_result run = generate({"--count", "2", "--first-seed", "1667"}, {"--threads", "2", "--out", dir / "c.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("1 stream resumes where it stopped"), std::string::npos) << run.err;
    // Stream 0 makes only the attempts after its position, stream 1 all of its own.
    const std::string made = std::to_string(74823 - stood.attempts + 1506) + " attempts";
    EXPECT_NE(run.err.find("2 puzzles (0 from the journal), " + made), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("; 2 distinct; first seed 1667"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(dir / "c.csv"), reference_csv());
}

TEST(Generate, WithoutAFirstSeedDrawsOneSaysItAndResumesWithIt) {
    // Stopped as soon as it has said its seed: the stop is caught from the start, and the run
    // keeps the seed it drew in its journal however early it is stopped.
    const auto start_and_stop = [](const scratch_folder& dir) {
        return run_tool_until({"generate", "--method", "search", "--count", "1", "--threads", "1", "--out", dir / "c.csv"}, SIGINT,
                              [](const child_result& so_far) {
                                  const std::size_t at = so_far.err.find("first seed ");
                                  return at != std::string::npos && so_far.err.find('\n', at) != std::string::npos;
                              });
    };
    const auto drawn_seed = [](const std::string& err) {
        const std::string key = "first seed ";
        const std::size_t at = err.find(key);
        return at == std::string::npos ? std::string("none") : err.substr(at + key.size(), err.find(' ', at + key.size()) - at - key.size());
    };
    scratch_folder one, two;
    const child_result first = start_and_stop(one);
    EXPECT_EQ(first.status, 130) << first.err;
    const std::string seed = drawn_seed(first.err);
    EXPECT_NE(first.err.find("first seed " + seed + " (give --first-seed " + seed + " to make this collection again)"),
              std::string::npos)
        << first.err;
    EXPECT_EQ(read_file(one / "c.csv.journal").rfind("clue20-tool generate journal: first-seed=" + seed + " ", 0), 0u);
    EXPECT_NE(drawn_seed(start_and_stop(two).err), seed) << "another run draws another seed";

    // The same command again resumes the journal's run, with its seed.
    const child_result again = start_and_stop(one);
    EXPECT_NE(again.err.find("resuming from " + one / "c.csv.journal"), std::string::npos) << again.err;
    EXPECT_EQ(drawn_seed(again.err), seed);
}

TEST(Generate, RefusesARunItCannotFinishAndTouchesNothing) {
    const struct {
        const char* out;
        std::string error;
    } cases[] = {
        {"c.csv", "the journal DIR/c.csv.journal cannot be resumed: it was left by a different run (first-seed=7"},
        {"folder", "cannot write DIR/folder: it is a folder"},
    };
    for (const auto& c : cases) {
        scratch_folder dir;
        write_file(dir / "c.csv.journal", "clue20-tool generate journal: first-seed=7 count=2 kinds=0,1,2,3 min-rating=singles shard=0/1\n");
        ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
        const auto before = snapshot(dir.path());
        const child_result run = generate(two_streams, {"--out", dir / c.out});
        EXPECT_EQ(run.status, 2);
        std::string error = c.error;
        error.replace(error.find("DIR"), 3, dir.path());
        EXPECT_NE(run.err.find(error), std::string::npos) << run.err;
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// A run that takes far longer than the test, stopped by a signal once its journal shows both
// streams under way. It stops at once: the workers look before every attempt, and the bound
// only leaves room for a loaded machine.
TEST(Generate, ASignalStopsTheRunAtOnceAndKeepsTheJournal) {
    for (const int signo : {SIGINT, SIGTERM}) {
        scratch_folder dir;
        write_file(dir / "c.csv", "an older collection\n");
        const std::string journal = dir / "c.csv.journal";
        std::chrono::steady_clock::time_point signalled;
        const child_result run = run_program(
            CLUE20_TOOL_PATH, {"generate", "--method", "search", "--count", "3", "--first-seed", "1", "--threads", "2", "--out", dir / "c.csv"},
            {}, "", [&](pid_t child, const child_result&) {
                const std::string kept = journal_so_far(journal);
                if (kept.find("\nprogress,0,") == std::string::npos || kept.find("\nprogress,1,") == std::string::npos) {
                    return false;
                }
                signalled = std::chrono::steady_clock::now();
                ::kill(child, signo);
                return true;
            });
        const auto took = std::chrono::steady_clock::now() - signalled;
        EXPECT_EQ(run.status, 128 + signo) << run.err;
        EXPECT_NE(run.err.find("are kept in " + journal + ". Run the same command again to resume."), std::string::npos)
            << run.err;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 5000);
        EXPECT_EQ(read_file(dir / "c.csv"), "an older collection\n");
        // The header, then where each of the two streams being searched stood when stopped.
        const std::string kept = read_file(journal);
        EXPECT_EQ(kept.rfind("clue20-tool generate journal: first-seed=1 count=3 kinds=0,1,2,3 min-rating=singles shard=0/1\n", 0), 0u);
        EXPECT_NE(kept.find("\nprogress,0,"), std::string::npos) << kept;
        EXPECT_NE(kept.find("\nprogress,1,"), std::string::npos) << kept;
    }
}

// Under nohup or cron nobody watches a terminal: the progress goes to the log as lines of their
// own, every --progress seconds, counting the streams still searched. A filter that no puzzle
// has ever met says at once that the run may never end, and a stop is named in words.
TEST(Generate, ALogGetsProgressLinesAndAnEndlessFilterSaysSo) {
    scratch_folder dir;
    const child_result run = run_tool_until(
        {"generate", "--method", "search", "--count", "1", "--kinds", "both-mirrors", "--first-seed", "5", "--threads", "1", "--progress", "1",
         "--out", dir / "c.csv"},
        SIGINT, [](const child_result& so_far) {
            const std::size_t first = so_far.err.find("puzzles 0 of 1,");
            return first != std::string::npos && so_far.err.find("puzzles 0 of 1,", first + 1) != std::string::npos;
        });
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_NE(run.err.find("no puzzle of this layout kind has ever been found"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("so this run may never end"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << "a log is not redrawn";
    EXPECT_EQ(run.err.find('\033'), std::string::npos) << "a log is not redrawn";
    int progress_lines = 0;
    for (const std::string& line : split_lines(run.err)) {
        if (line.rfind("puzzles 0 of 1, ", 0) != 0) continue;
        ++progress_lines;
        EXPECT_NE(line.find(", 1 stream searching, "), std::string::npos) << line;
        EXPECT_NE(line.find("may never end"), std::string::npos) << line;
    }
    EXPECT_GE(progress_lines, 2) << run.err;
    EXPECT_NE(run.err.find("stopped by Ctrl-C (SIGINT); 0 of 1 puzzle and"), std::string::npos) << run.err;

    // Asked not to, it writes nothing until the end.
    const child_result quiet = run_tool_until(
        {"generate", "--method", "search", "--count", "1", "--kinds", "3", "--first-seed", "5", "--threads", "1", "--progress", "1", "--quiet",
         "--out", dir / "q.csv"},
        SIGTERM, [&](const child_result&) { return journal_so_far(dir / "q.csv.journal").find("\nprogress,0,") != std::string::npos; });
    EXPECT_EQ(quiet.status, 143);
    EXPECT_EQ(quiet.err.find("puzzles 0 of 1"), std::string::npos) << quiet.err;
    EXPECT_NE(quiet.err.find("stopped by SIGTERM;"), std::string::npos) << quiet.err;
}

// Two runs on one output: the second is refused at once, naming the first, which goes on
// unharmed. A run killed with SIGKILL takes its lock with it, so the next one resumes.
TEST(Generate, OneRunPerOutputAtATimeAndAKilledRunBlocksNothing) {
    scratch_folder dir;
    const std::string journal = dir / "c.csv.journal";
    const std::vector<std::string> args = {"generate", "--method", "search", "--count", "3", "--first-seed", "1", "--threads", "1",
                                           "--out", dir / "c.csv"};
    const auto says = [](const std::string& what) {
        return [what](const child_result& so_far) { return so_far.err.find(what) != std::string::npos; };
    };
    child_result second;
    pid_t first_pid = 0;
    const child_result first = run_program(CLUE20_TOOL_PATH, args, {}, "", [&](pid_t child, const child_result&) {
        if (journal_so_far(journal).find("\nprogress,0,") == std::string::npos) return false;
        first_pid = child;
        // A second run that got past the lock would resume the first's journal and search.
        second = run_tool_until(args, SIGKILL, says("resuming from"));
        ::kill(child, SIGINT);
        return true;
    });
    EXPECT_EQ(second.status, 2) << second.err;
    EXPECT_EQ(second.err, "clue20-tool generate: another run (process " + std::to_string(first_pid) +
                              ") is writing " + journal + "; wait for it or stop it\n");
    EXPECT_EQ(first.status, 130) << first.err;
    EXPECT_NE(first.err.find("are kept in " + journal + ". Run the same command again to resume."), std::string::npos)
        << first.err;
    const std::string kept = read_file(journal);
    EXPECT_EQ(kept.rfind("clue20-tool generate journal: first-seed=1 count=3 ", 0), 0u) << kept;
    EXPECT_NE(kept.find("\nprogress,0,"), std::string::npos) << kept;

    const child_result killed = run_tool_until(args, SIGKILL, says("resuming from " + journal));
    EXPECT_EQ(killed.status, 128 + SIGKILL) << killed.err;
    const child_result next = run_tool_until(args, SIGINT, says("resuming from " + journal));
    EXPECT_EQ(next.status, 130) << next.err;
    EXPECT_NE(next.err.find("1 stream resumes where it stopped"), std::string::npos) << next.err;
}

// The output's folder removed while the run goes on: the next journal write finds the
// journal gone, by the folder and file it holds open, and the run stops at once with status
// 2, saying that what it found is lost, not that a journal keeps it.
TEST(Generate, AnOutputFolderRemovedMidRunStopsItWithATrueMessage) {
    scratch_folder dir;
    const std::string folder = dir / "gone";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string journal = folder + "/c.csv.journal";
    const child_result run = run_program(
        CLUE20_TOOL_PATH,
        {"generate", "--method", "climb", "--count", "100000000", "--first-seed", "3", "--threads", "2", "--quiet",
         "--out", folder + "/c.csv"},
        {}, "", [&](pid_t, const child_result&) {
            // A record line: the run is well under way.
            if (journal_so_far(journal).find("\n0,3,") == std::string::npos) return false;
            std::filesystem::remove_all(folder);
            return true;
        });
    EXPECT_EQ(run.status, 2) << run.err;
    const std::string said = "clue20-tool generate: the journal " + journal +
                             " is gone: its folder was removed while the run went on; the ";
    EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(" found are lost with it, and " + folder + "/c.csv was not written. Make the folder " +
                           folder + "/ again and run the same command to start again.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("kept in"), std::string::npos) << run.err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

// An output that cannot take the collection is refused before the journal is made, so
// before any search; the run is stopped should it get that far.
TEST(Generate, AnOutputThatCannotBeWrittenIsRefusedBeforeAnySearch) {
    scratch_folder dir, elsewhere;
    ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("missing/new.csv", (dir / "dangling.csv").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b", (dir / "loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", (dir / "loop-b").c_str()), 0);
    write_file(dir / "c.csv", "an older collection\n");
    const struct {
        std::string out;
        std::string reason;
    } cases[] = {
        {dir / "missing/c.csv", "No such file or directory"},
        {dir / "dangling.csv", "No such file or directory"},
        {dir / "loop-a", "Too many levels of symbolic links"},
        {"/dev/full", "No space left on device"},
        {elsewhere / "fifo", "no process reads this FIFO"},
    };
    const std::vector<std::vector<std::string>> commands = {
        {"generate", "--method", "search", "--count", "2", "--first-seed", "1667", "--threads", "1"},
        {"replay", "--seed", "9241", "--worker", "0"},
    };
    const auto before = snapshot(dir.path());
    for (const auto& c : cases) {
        for (std::vector<std::string> args : commands) {
            args.insert(args.end(), {"--out", c.out});
            // The journal made, or the puzzle found: the search has begun.
            const child_result run = run_program(
                CLUE20_TOOL_PATH, args,
                [&] {
                    if (::chdir(dir.path().c_str()) != 0) ::_exit(98);
                },
                "", [&](pid_t child, const child_result& so_far) {
                    if (snapshot(dir.path()) == before && so_far.err.find("solved at") == std::string::npos) {
                        return false;
                    }
                    ::kill(child, SIGKILL);
                    return true;
                });
            EXPECT_EQ(run.status, 2) << args[0] << " " << c.out;
            EXPECT_EQ(run.err, "clue20-tool " + args[0] + ": cannot write '" + c.out + "': " + c.reason + "\n");
            EXPECT_EQ(snapshot(dir.path()), before) << args[0] << " " << c.out;
        }
    }
}

// The journal is the tool's own file: a link standing at its name, made by someone else to
// have a run write where it should not, is refused before any search, and what it points
// at is neither made nor changed.
TEST(Generate, AJournalThatIsALinkIsRefused) {
    scratch_folder dir, elsewhere;
    write_file(elsewhere / "kept", "not a journal\n");
    ASSERT_EQ(::symlink((elsewhere / "kept").c_str(), (dir / "c.csv.journal").c_str()), 0);
    ASSERT_EQ(::symlink((elsewhere / "made").c_str(), (dir / "d.csv.journal").c_str()), 0);
    for (const std::string name : {"c.csv", "d.csv"}) {
        const child_result run = generate(two_streams, {"--threads", "1", "--out", dir / name});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.err, "clue20-tool generate: the journal " + (dir / name) +
                               ".journal is a symbolic link, which a journal never is; remove it\n");
        EXPECT_FALSE(exists(dir / name));
    }
    EXPECT_EQ(read_file(elsewhere / "kept"), "not a journal\n");
    EXPECT_FALSE(exists(elsewhere / "made"));
}

// A write that fails after the search keeps the journal, and the message says how to finish
// with another output; followed, it writes the collection without searching again.
TEST(Generate, AFailedWriteSaysHowToFinishWithAnotherOutput) {
    scratch_folder dir;
    std::string journal = "clue20-tool generate journal: first-seed=1667 count=2 kinds=0,1,2,3 min-rating=singles shard=0/1\n";
    for (const collection_record& r : records_of(reference_csv())) journal += journal_line(r);
    write_file(dir / "c.csv.journal", journal);
    // Every stream is in the journal, so the output is the only file written.
    const child_result failed = run_program(
        CLUE20_TOOL_PATH, {"generate", "--method", "search", "--count", "2", "--quiet", "--out", dir / "c.csv"}, [] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{100, 100};
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(99);
        });
    EXPECT_EQ(failed.status, 2);
    const std::string kept = dir / "c.csv.journal";
    EXPECT_EQ(failed.err, "clue20-tool generate: cannot write '" + dir / "c.csv" + "': File too large; the puzzles "
                          "found are kept in " + kept + ". To write them to another file FILE, rename " + kept +
                          " to FILE.journal and run the same command with --out FILE\n");
    EXPECT_EQ(read_file(kept), journal);

    ASSERT_EQ(::rename(kept.c_str(), (dir / "other.csv.journal").c_str()), 0);
    const child_result finished = generate({"--count", "2", "--quiet"}, {"--out", dir / "other.csv"});
    ASSERT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(read_file(dir / "other.csv"), reference_csv());
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"other.csv"});
}

// Temporary files of the writes of a killed run, recognised by their names, are removed by
// the next run on that output; files that only look alike are not.
TEST(Generate, RemovesTheTemporaryFilesAKilledRunLeft) {
    scratch_folder dir;
    const std::vector<std::string> left = {".c.csv.clue20-tmp.a1B2c3", ".c.csv.journal.clue20-tmp.Zz9Yy8"};
    const std::vector<std::string> others = {".c.csv.clue20-tmp.a1B2c3d", ".d.csv.clue20-tmp.a1B2c3", "c.csv.a1B2c3"};
    for (const std::string& name : left) write_file(dir / name, "cut short");
    for (const std::string& name : others) write_file(dir / name, "not ours");
    const child_result run = generate(two_streams, {"--threads", "1", "--out", dir / "c.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> expected = others;
    expected.push_back("c.csv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_entries(dir.path()), expected);
}

TEST(Generate, RefusesBadCommandLines) {
    const std::vector<std::vector<std::string>> cases = {
        {"--count", "0", "--first-seed", "1"},
        {"--count", "4294967297"},  // seeds are 32 bits: streams j and j + 2^32 are the same
        {"--count", "2", "--shard", "0/2"},  // shards must share a first seed
        {"--count", "2", "--min-rating", "beyond"},  // no generated puzzle can meet it
        {"--count", "2", "--difficulty", "beyond these techniques"},
        {"--count", "2", "--max-rating", "simple"},
        {"--count", "2", "--min-rating", "hard", "--max-rating", "medium"},
        {"--count", "2", "--difficulty", "easy", "--min-rating", "easy"},
        {"--count", "2", "--first-seed", "1", "--shard", "2/2"},
        {"--count", "2", "--first-seed", "1", "--shard", "1"},
        {"--count", "2", "--kinds", "0,4"},
        {"--count", "2", "--kinds", ""},
        {"--count", "2", "--kinds", "0,0"},
        {"--count", "2", "--format", "xml"},
        {"--count", "2", "--threads", "257"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"generate"};
        args.insert(args.end(), c.begin(), c.end());
        const child_result run = run_tool(args);
        EXPECT_EQ(run.status, 2) << c[c.size() - 1];
        EXPECT_EQ(split_lines(run.err).size(), 1u) << run.err;
    }
}

// The difficulty and minimal filters, as a user asks for them: each kept puzzle is what was
// asked for, and the answer is the same whatever the threads.
TEST(Generate, DifficultyAndMinimalFiltersKeepOnlyWhatWasAskedFor) {
    const struct {
        std::vector<std::string> filter;
        const char* first_seed;
        std::uint64_t attempts;  // of the stream's kept solve
        const char* difficulty;  // the check's older level
        const char* level;       // the ladder's
    } cases[] = {
        // Stream 1668 first solves a puzzle that needs a naked triple at attempt 1506, which
        // the ladder rates medium. The check's technique names keep their older meaning.
        {{"--difficulty", "triples"}, "1668", 1506, "hard", "medium"},
        {{"--min-rating", "pairs", "--max-rating", "expert"}, "1668", 1506, "hard", "medium"},
        {{"--difficulty", "medium"}, "1668", 1506, "hard", "medium"},
        // Stream 1667 first solves an easy one at 74823; both are minimal.
        {{"--max-rating", "easy"}, "1667", 74823, "easy", "easy"},
        {{"--max-rating", "singles", "--minimal"}, "1667", 74823, "easy", "easy"},
    };
    for (const auto& c : cases) {
        std::string first;
        for (const char* threads : {"1", "2"}) {
            scratch_folder dir;
            std::vector<std::string> args = {"--count", "1", "--first-seed", c.first_seed, "--quiet", "--threads",
                                             threads, "--out", dir / "c.csv"};
            args.insert(args.end(), c.filter.begin(), c.filter.end());
            const child_result run = generate(args, {});
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string bytes = read_file(dir / "c.csv");
            if (first.empty()) first = bytes;
            EXPECT_EQ(bytes, first) << c.filter[0] << " with " << threads << " threads";
            const std::vector<collection_record> records = records_of(bytes);
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].attempts, c.attempts) << c.filter[0];
            EXPECT_STREQ(difficulty_key(records[0].rating), c.difficulty);
            EXPECT_STREQ(ladder_level_key(records[0].level), c.level);
            EXPECT_TRUE(records[0].minimal);
        }
    }
}

TEST(Generate, CheckAndBookNameARepeatedPuzzleByBothStreams) {
    scratch_folder dir;
    const std::string& csv = reference_csv();
    const std::string head = csv.substr(0, csv.find('\n') + 1);
    const std::string row_0 = csv.substr(head.size(), csv.find('\n', head.size()) + 1 - head.size());
    std::string again = row_0;
    again.replace(0, 7, "1,1668,");
    write_file(dir / "c.csv", head + row_0 + again);
    const std::string warning = dir / "c.csv:3: stream 1 repeats the puzzle of stream 0 (" + dir / "c.csv:2)";
    const child_result check = run_tool({"check", "--brief", dir / "c.csv"});
    EXPECT_NE(check.err.find("clue20-tool check: warning: " + warning), std::string::npos) << check.err;
    EXPECT_NE(check.out.find("2 puzzles (1 distinct)"), std::string::npos) << check.out;
    const child_result book = run_tool({"book", dir / "c.csv", "--out", dir / "b.pdf"});
    EXPECT_EQ(book.status, 0) << book.err;
    EXPECT_NE(book.err.find("clue20-tool book: warning: " + warning), std::string::npos) << book.err;
}

// Stream j is the same search whatever the run's count, so a finished collection grows: the
// same command with a larger count keeps what the file holds and searches only the streams
// past it, and ends in the file that the larger count writes at once. A count that would
// drop puzzles, or other arguments, is refused and the file stays as it was.
TEST(Generate, AFinishedCollectionGrowsToTheFileOfALargerCount) {
    scratch_folder dir;
    const std::vector<std::string> climb = {"--method", "climb", "--first-seed", "5", "--quiet", "--threads", "2"};
    ASSERT_EQ(generate(climb, {"--count", "5", "--out", dir / "at-once.csv"}).status, 0);
    ASSERT_EQ(generate(climb, {"--count", "3", "--out", dir / "grown.csv"}).status, 0);
    const child_result grown = generate(climb, {"--count", "5", "--out", dir / "grown.csv"});
    ASSERT_EQ(grown.status, 0) << grown.err;
    EXPECT_EQ(read_file(dir / "grown.csv"), read_file(dir / "at-once.csv"));
    // A collection written before the ladder grows too, and is written in the current form.
    ASSERT_EQ(generate(climb, {"--count", "3", "--out", dir / "old.csv"}).status, 0);
    write_file(dir / "old.csv", pre_ladder(read_file(dir / "old.csv")));
    ASSERT_EQ(read_file(dir / "old.csv").find(",scale,"), std::string::npos);
    const child_result old_grown = generate(climb, {"--count", "5", "--out", dir / "old.csv"});
    ASSERT_EQ(old_grown.status, 0) << old_grown.err;
    EXPECT_EQ(read_file(dir / "old.csv"), read_file(dir / "at-once.csv"));

    // Without --first-seed the command takes the collection's own and says so.
    ASSERT_EQ(generate(climb, {"--count", "6", "--out", dir / "at-once.csv"}).status, 0);
    const child_result again = run_tool({"generate", "--method", "climb", "--count", "6", "--out", dir / "grown.csv"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err.substr(0, again.err.find('\n')), "first seed 5 (give --first-seed 5 to make this collection again)");
    EXPECT_NE(again.err.find("growing " + dir / "grown.csv" + ": its 5 puzzles are kept, 1 streams to go"),
              std::string::npos) << again.err;
    EXPECT_EQ(read_file(dir / "grown.csv"), read_file(dir / "at-once.csv"));

    // The search grows alike: stream 0 of the two-stream run, then both.
    ASSERT_EQ(generate({"--count", "1", "--first-seed", "1667", "--quiet"}, {"--out", dir / "search.csv"}).status, 0);
    ASSERT_EQ(generate(two_streams, {"--out", dir / "search.csv"}).status, 0);
    EXPECT_EQ(read_file(dir / "search.csv"), reference_csv());
    // Without --method a collection grows by the method it was made with, though climbing is
    // the default: a search-made one (as every collection was before) by the search.
    ASSERT_EQ(generate({"--count", "1", "--first-seed", "1667", "--quiet"}, {"--out", dir / "searched.csv"}).status, 0);
    const child_result search_grown = run_tool({"generate", "--count", "2", "--quiet", "--out", dir / "searched.csv"});
    ASSERT_EQ(search_grown.status, 0) << search_grown.err;
    EXPECT_EQ(read_file(dir / "searched.csv"), reference_csv());
    const child_result fresh = run_tool({"generate", "--count", "2", "--first-seed", "1667", "--quiet", "--out", dir / "new.csv"});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_NE(read_file(dir / "new.csv").find(",method\n"), std::string::npos) << "not climbed by default";

    const std::string before = read_file(dir / "grown.csv");
    const struct {
        std::vector<std::string> args;
        std::string error;
    } refused[] = {
        {{"--count", "4"}, ":6: stream 4 is past this run's 4 streams, and would be lost: give --count 6 or more"},
        {{"--count", "8", "--difficulty", "expert"}, ":2: stream 0 is not one this run makes"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", dir / "grown.csv"});
        const child_result run = generate(climb, args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_NE(run.err.find(dir / "grown.csv" + c.error), std::string::npos) << run.err;
        EXPECT_EQ(read_file(dir / "grown.csv"), before);
        EXPECT_FALSE(exists(dir / "grown.csv.journal"));
    }
}

// A climb made before there was a choice of layouts was on the builder's, no longer the
// default: its collection, and its journal, are refused by the same command line with the
// option that takes them up, and stay as they were.
TEST(Generate, AClimbOnTheBuildersLayoutsIsToldToGiveLayoutsBuilder) {
    scratch_folder dir;
    const std::vector<std::string> climb = {"--method", "climb", "--first-seed", "5", "--quiet", "--threads", "2"};
    ASSERT_EQ(generate(climb, {"--layouts", "builder", "--count", "2", "--out", dir / "old.csv"}).status, 0);
    const std::string before = read_file(dir / "old.csv");
    const std::string journal = "clue20-tool generate journal: first-seed=5 count=3 kinds=0,1,2,3 min-rating=singles "
                                "method=climb shard=0/1\n";
    write_file(dir / "left.csv.journal", journal);
    const struct {
        std::string out, error;
    } cases[] = {
        {"old.csv", "old.csv:2: stream 0 was climbed on the search's own layouts, as climbs were before --layouts: "
                    "give --layouts builder to grow it"},
        {"left.csv", "left.csv.journal was left by a climb on the search's own layouts, as climbs were before "
                     "--layouts: give --layouts builder to resume it"},
    };
    for (const auto& c : cases) {
        const child_result run = generate(climb, {"--count", "3", "--out", dir / c.out});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    EXPECT_EQ(read_file(dir / "old.csv"), before);
    EXPECT_EQ(read_file(dir / "left.csv.journal"), journal);
    EXPECT_EQ(generate(climb, {"--layouts", "builder", "--count", "3", "--out", dir / "left.csv"}).status, 0);
}

// Runs with consecutive first seeds are streams of one run: merged, they give the file of
// the one run. Runs that share a seed overlap, and merge says where.
TEST(Merge, JoinsRunsWithConsecutiveFirstSeedsAndRefusesOverlaps) {
    scratch_folder dir;
    const std::vector<std::string> climb = {"--method", "climb", "--quiet"};
    ASSERT_EQ(generate(climb, {"--first-seed", "5", "--count", "5", "--out", dir / "whole.csv"}).status, 0);
    ASSERT_EQ(generate(climb, {"--first-seed", "5", "--count", "3", "--out", dir / "a.csv"}).status, 0);
    ASSERT_EQ(generate(climb, {"--first-seed", "8", "--count", "2", "--out", dir / "b.csv"}).status, 0);
    ASSERT_EQ(generate(climb, {"--first-seed", "7", "--count", "2", "--out", dir / "c.csv"}).status, 0);
    const child_result joined = run_tool({"merge", "--count", "5", dir / "m.csv", dir / "b.csv", dir / "a.csv"});
    ASSERT_EQ(joined.status, 0) << joined.err;
    EXPECT_EQ(read_file(dir / "m.csv"), read_file(dir / "whole.csv"));
    EXPECT_NE(joined.err.find("the runs with first seeds 5 and 8 joined as one from first seed 5"), std::string::npos)
        << joined.err;

    const child_result overlap = run_tool({"merge", dir / "o.csv", dir / "a.csv", dir / "c.csv"});
    EXPECT_EQ(overlap.status, 2);
    EXPECT_EQ(overlap.err, "clue20-tool merge: the runs with first seeds 5 and 7 overlap: seed 7 is stream 2 of one (" +
                               dir / "a.csv:4) and stream 0 of the other (" + dir / "c.csv:2)\n");
    EXPECT_FALSE(exists(dir / "o.csv"));
}

TEST(Merge, ShardsMergeIntoTheOneMachineFile) {
    scratch_folder dir;
    const std::vector<std::string> run = {"--count", "1", "--first-seed", "1668", "--quiet", "--threads", "1"};
    ASSERT_EQ(generate(run, {"--out", dir / "whole.csv"}).status, 0);
    std::vector<std::string> merge = {"merge", "--count", "1", dir / "merged.csv"};
    // Shards 1 and 2 hold no stream: in csv a part is then its header row (an empty jsonl
    // file would be refused as an empty part).
    for (const char* shard : {"0/3", "1/3", "2/3"}) {
        const char* format = shard[0] == '0' ? "jsonl" : "csv";
        const std::string part = dir / (std::string("part-") + shard[0] + "." + format);
        ASSERT_EQ(generate(run, {"--shard", shard, "--format", format, "--out", part}).status, 0);
        merge.push_back(part);
    }
    merge.insert(merge.begin() + 3, {"--format", "csv"});
    const child_result merged = run_tool(merge);
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(read_file(dir / "merged.csv"), read_file(dir / "whole.csv"));
    EXPECT_EQ(merged.err, "merged 1 puzzle from 3 parts into " + dir / "merged.csv" + "\n");
}

// jsonl holds JSON types: minimal is true or false. A collection stored while it was "yes" or
// "no" still merges (into today's form) and is still read by show and check; today's is too.
TEST(Merge, OlderCollectionsStillMergeAndRead) {
    scratch_folder dir;
    const child_result made = generate(two_streams, {"--format", "jsonl", "--out", dir / "new.jsonl"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string today = read_file(dir / "new.jsonl");
    ASSERT_NE(today.find(",\"minimal\":true}\n"), std::string::npos) << today;
    std::string older = today;
    for (std::size_t at; (at = older.find(",\"minimal\":true}")) != std::string::npos;) {
        older.replace(at, 16, ",\"minimal\":\"yes\"}");
    }
    write_file(dir / "old.jsonl", older);
    const child_result merged = run_tool({"merge", "--count", "2", "--quiet", dir / "m.jsonl", dir / "old.jsonl"});
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(read_file(dir / "m.jsonl"), today);
    // Shards written before the ladder, in csv and jsonl, merge into the current form.
    write_file(dir / "pre.jsonl", pre_ladder(older));
    const std::string csv = reference_csv(), head = csv.substr(0, csv.find('\n') + 1);
    const std::string row_0 = csv.substr(head.size(), csv.find('\n', head.size()) + 1 - head.size());
    write_file(dir / "pre-a.csv", pre_ladder(head + row_0));
    write_file(dir / "pre-b.csv", pre_ladder(head + csv.substr(head.size() + row_0.size())));
    ASSERT_EQ(read_file(dir / "pre.jsonl").find("\"scale\""), std::string::npos);
    const child_result pre_json = run_tool({"merge", "--count", "2", "--quiet", dir / "pj.jsonl", dir / "pre.jsonl"});
    EXPECT_EQ(pre_json.status, 0) << pre_json.err;
    EXPECT_EQ(read_file(dir / "pj.jsonl"), today);
    const child_result pre_csv =
        run_tool({"merge", "--count", "2", "--quiet", dir / "pc.csv", dir / "pre-b.csv", dir / "pre-a.csv"});
    EXPECT_EQ(pre_csv.status, 0) << pre_csv.err;
    EXPECT_EQ(read_file(dir / "pc.csv"), csv);
    for (const char* file : {"old.jsonl", "new.jsonl", "pre.jsonl", "pre-a.csv"}) {
        const child_result checked = run_tool({"check", "--brief", dir / file});
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
        const child_result shown = run_tool({"show", "--line", dir / file});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(split_lines(shown.out).size(), std::string(file) == "pre-a.csv" ? 2u : 4u) << shown.out;
    }
}

TEST(Merge, PutsStreamsInOrderAndRefusesRepeatedMissingOrBrokenRecords) {
    scratch_folder dir;
    const std::string& csv = reference_csv();
    const std::string head = csv.substr(0, csv.find('\n') + 1);
    const std::string row_0 = csv.substr(head.size(), csv.find('\n', head.size()) + 1 - head.size());
    const std::string row_1 = csv.substr(head.size() + row_0.size());
    write_file(dir / "a.csv", head + row_0);
    write_file(dir / "b.csv", head + row_1);
    const child_result ok = run_tool({"merge", dir / "m.csv", dir / "b.csv", dir / "a.csv"});
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(read_file(dir / "m.csv"), head + row_0 + row_1);
    // Without --count the end of the run is not known: the summary says what it holds.
    EXPECT_EQ(ok.err, "merged 2 puzzles from 2 parts into " + dir / "m.csv" +
                          ", streams 0 to 1; without --count it cannot know whether streams past 1 are missing "
                          "(give the run's --count to check)\n");

    std::string broken = row_1;
    broken[14] = '9';  // the puzzle's first cell becomes a clue
    write_file(dir / "broken.csv", head + broken);
    std::string other_run = row_1;
    other_run.replace(0, 7, "1,1669,");
    write_file(dir / "other.csv", head + other_run);
    // A record that fails its checks is a failed puzzle (1); parts that do not make one
    // run, or cannot be read, are trouble (2).
    const struct {
        std::vector<std::string> args;
        std::string error;
        int status;
    } cases[] = {
        {{dir / "a.csv", dir / "a.csv"}, "stream 0 appears twice: " + dir / "a.csv:2 and " + dir / "a.csv:2", 2},
        {{"--count", "3", dir / "a.csv", dir / "b.csv"}, "stream 2 is missing: no part holds it (the run has 3 streams)", 2},
        {{dir / "b.csv"}, "stream 0 is missing: no part holds it (the run has 2 streams)", 2},
        {{"--count", "4", dir / "a.csv"}, "stream 1 is missing, and 2 more of the run's 4 streams: no part holds them", 2},
        {{dir / "a.csv", dir / "broken.csv"}, dir / "broken.csv:2: stream 1: the puzzle has 21 givens, not 20", 1},
        // Stream 1 of first seed 1668 is seed 1669: joined with a.csv, seed 1668 is missing.
        {{dir / "a.csv", dir / "other.csv"}, "stream 1 is missing", 2},
        {{dir / "a.csv", dir / "nowhere.csv"}, "cannot read the part " + dir / "nowhere.csv", 2},
    };
    write_file(dir / "m.csv", "merged before\n");
    for (const auto& c : cases) {
        std::vector<std::string> args = {"merge", dir / "m.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const child_result run = run_tool(args);
        EXPECT_EQ(run.status, c.status) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(read_file(dir / "m.csv"), "merged before\n");
    }
}

// Hand edits that leave the grids alone: the solve check's counts are worked out again by
// check and merge, and what only the making of a record decides (its attempts, a valid
// record spliced in from another collection) is caught by check --replay, which finds every
// record again from its seed and method and compares it whole.
TEST(Check, HandEditsThatSpareTheGridsAreCaught) {
    scratch_folder dir;
    const std::vector<std::string> climb = {"generate", "--method", "climb", "--kinds", "half-turn", "--count", "5", "--quiet"};
    const auto made = [&](const char* seed, const std::string& out) {
        std::vector<std::string> args = climb;
        args.insert(args.end(), {"--first-seed", seed, "--out", out});
        return run_tool(args);
    };
    ASSERT_EQ(made("100", dir / "c.csv").status, 0);
    ASSERT_EQ(made("900", dir / "other.csv").status, 0);
    std::vector<std::string> rows = split_lines(read_file(dir / "c.csv"));
    const std::vector<std::string> other = split_lines(read_file(dir / "other.csv"));
    const auto edit = [&](std::size_t row, std::size_t column, int by) {
        std::vector<std::string> fields;
        std::stringstream in(rows[row]);
        for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
        fields[column] = std::to_string(std::stoll(fields[column]) + by);
        std::string joined;
        for (const std::string& f : fields) joined += (joined.empty() ? "" : ",") + f;
        rows[row] = joined;
    };
    edit(1, 2, 1);  // stream 0: attempts
    edit(2, 6, 1);  // stream 1: passes
    edit(3, 7, 1);  // stream 2: hidden_singles
    // Stream 3 of the other collection, renumbered as this one's stream 3.
    rows[4] = "3,103" + other[4].substr(other[4].find(',', other[4].find(',') + 1));
    std::string edited;
    for (const std::string& r : rows) edited += r.empty() ? "" : r + "\n";
    write_file(dir / "e.csv", edited);

    const child_result merged = run_tool({"merge", "--quiet", dir / "m.csv", dir / "e.csv"});
    EXPECT_EQ(merged.status, 1) << merged.err;
    EXPECT_NE(merged.err.find(":3: stream 1: the solve check makes passes "), std::string::npos) << merged.err;
    const child_result checked = run_tool({"check", "--brief", dir / "e.csv"});
    EXPECT_EQ(checked.status, 1) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("logic 3/5"), std::string::npos) << checked.out;

    const child_result replayed = run_tool({"check", "--brief", "--replay", dir / "e.csv"});
    EXPECT_EQ(replayed.status, 1) << replayed.out << replayed.err;
    const std::string at = dir / "e.csv:";
    // Each line names the record's place, stream, seed and method, then what differs.
    const auto said = [&](const std::string& where, const std::string& what) {
        const std::size_t at_line = replayed.out.find(where);
        return at_line != std::string::npos &&
               replayed.out.substr(at_line, replayed.out.find('\n', at_line) - at_line).find(what) != std::string::npos;
    };
    EXPECT_TRUE(said(at + "2: stream 0 (seed 100, climb/", "): replay FAIL: the climb finds no puzzle at check "))
        << replayed.out;
    EXPECT_TRUE(said(at + "3: stream 1 (seed 101, climb/", "): replay FAIL: the replay differs in passes ("))
        << replayed.out;
    EXPECT_TRUE(said(at + "4: stream 2 (seed 102, climb/", "): replay FAIL: the replay differs in hidden_singles ("))
        << replayed.out;
    EXPECT_TRUE(said(at + "5: stream 3 (seed 103, climb/", "): replay FAIL: the climb finds no puzzle at check "))
        << replayed.out;
    EXPECT_NE(replayed.out.find(dir / "e.csv: replay 1/5 records found again whole from their seeds\n"),
              std::string::npos)
        << replayed.out;
    const child_result clean = run_tool({"check", "--brief", "--replay", dir / "c.csv"});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_NE(clean.out.find("replay 5/5 records found again whole"), std::string::npos) << clean.out;
}

// What a record states about its puzzle's worth (the ladder's difficulty, scale and hardest
// technique, or the older difficulty word of a record written before the ladder; score,
// minimal) is compared with what the ladder and the rating work out, by merge and by check
// alike: a difference is a failed puzzle, status 1, in both, for csv and jsonl.
TEST(Merge, MergeAndCheckBothFailAStatedDifficultyScoreOrMinimalThatIsNotThePuzzles) {
    scratch_folder dir;
    const std::string& csv = reference_csv();
    const std::string head = csv.substr(0, csv.find('\n') + 1);
    const std::string row_0 = csv.substr(head.size(), csv.find('\n', head.size()) + 1 - head.size());
    // The record's words from the rating on: ",singles,easy,1.5,hidden_single_line,61,yes".
    const std::size_t from = row_0.find(",singles,easy,");
    ASSERT_NE(from, std::string::npos) << row_0;
    const std::string words = row_0.substr(from, row_0.size() - 1 - from);
    ASSERT_EQ(words.substr(words.size() - 7), ",61,yes") << row_0;
    const std::string scale = words.substr(14, words.find(',', 14) - 14);
    const std::string hardest = words.substr(15 + scale.size(), words.size() - 7 - 15 - scale.size());
    const std::string ladder = "," + scale + "," + hardest;
    // The same record as it was written before the ladder: the older words, no scale or hardest.
    const std::string pre_head = head.substr(0, head.find(",scale,hardest")) + ",score,minimal\n";
    const struct {
        std::string head;
        std::string stated;  // in place of `words`
        std::string merge_says;
        std::string check_says;
    } cases[] = {
        {head, ",singles,hard" + ladder + ",61,yes", "the ladder rates the puzzle easy, not hard as its difficulty says",
         "the record states difficulty hard"},
        {head, ",singles,easy,9.9," + hardest + ",61,yes", "the puzzle's scale is " + scale + ", not 9.9",
         "the record states scale 9.9"},
        {head, ",singles,easy," + scale + ",x_wing,61,yes", "the puzzle's hardest step is " + hardest + ", not x_wing",
         "the record states hardest x_wing"},
        {head, ",singles,easy" + ladder + ",62,yes", "the puzzle scores 61, not 62", "the record states score 62"},
        {head, ",singles,easy" + ladder + ",61,no", "the puzzle is minimal, not as the record says", "the record states minimal no"},
        {pre_head, ",singles,expert,61,yes", "the puzzle is easy, not expert as its difficulty says",
         "the record states difficulty expert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stated);
        std::string row = row_0;
        row.replace(from, words.size(), c.stated);
        write_file(dir / "p.csv", c.head + row);
        const child_result merged = run_tool({"merge", "--quiet", dir / "m.csv", dir / "p.csv"});
        EXPECT_EQ(merged.status, 1) << merged.err;
        EXPECT_NE(merged.err.find(c.merge_says), std::string::npos) << merged.err;
        const child_result checked = run_tool({"check", dir / "p.csv"});
        EXPECT_EQ(checked.status, 1) << checked.out << checked.err;
        EXPECT_NE(checked.out.find(c.check_says), std::string::npos) << checked.out;
        EXPECT_NE(checked.out.find(" FAIL: "), std::string::npos) << checked.out;
    }
    // The same in jsonl, from the record as generate writes it.
    collection_record r;
    std::string error;
    ASSERT_TRUE(parse_collection_line(row_0.substr(0, row_0.size() - 1), puzzle_format::csv, r, error)) << error;
    std::string json = format_collection_record(r, puzzle_format::jsonl);
    json.replace(json.find("\"score\":61"), 10, "\"score\":60");
    write_file(dir / "p.jsonl", json);
    const child_result merged = run_tool({"merge", "--quiet", dir / "m.jsonl", dir / "p.jsonl"});
    EXPECT_EQ(merged.status, 1) << merged.err;
    const child_result checked = run_tool({"check", "--brief", dir / "p.jsonl"});
    EXPECT_EQ(checked.status, 1) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("(1 not as expected)"), std::string::npos) << checked.out;
    EXPECT_FALSE(exists(dir / "m.csv") || exists(dir / "m.jsonl"));
    // A file from elsewhere may name a column difficulty or score in words of its own.
    const std::string puzzle = row_0.substr(row_0.find(',', 15) - 81, 81);
    write_file(dir / "elsewhere.csv", "puzzle,difficulty,score\n" + puzzle + ",diabolical,5\n");
    const child_result elsewhere = run_tool({"check", "--brief", dir / "elsewhere.csv"});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.out << elsewhere.err;
}

}  // namespace

namespace {

// Four half-turn streams climbed from first seed 5 on the builder's layouts, as climbed
// collections were made before there were others, made once.
const std::vector<std::string> climb_run = {"--method", "climb", "--layouts", "builder", "--kinds", "half-turn",
                                            "--count", "4", "--first-seed", "5", "--quiet"};

const std::string& climbed_csv() {
    static const std::string bytes = made_with_one_thread(climb_run);
    return bytes;
}

}  // namespace

TEST(GenerateClimb, TheSameOnAnyThreadCountEachRecordCheckedAndFoundAgainByReplay) {
    scratch_folder dir;
    const child_result run = generate(climb_run, {"--threads", "2", "--out", dir / "c.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "c.csv"), climbed_csv());
    const std::vector<collection_record> records = records_of(climbed_csv());
    ASSERT_EQ(records.size(), 4u);
    const child_result check = run_tool({"check", "--brief", dir / "c.csv"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    for (const collection_record& r : records) {
        EXPECT_EQ(r.method, stream_method::climb);
        EXPECT_EQ(r.kind, 2);
        const std::string method = method_text(r.method, r.aim);
        EXPECT_EQ(method, "climb/2/easy-beyond");
        const child_result again = run_tool({"replay", "--seed", std::to_string(r.seed), "--method", method, "--at",
                                             std::to_string(r.attempts), "--out", dir / "a.csv"});
        ASSERT_EQ(again.status, 0) << again.err;
        result_puzzle replayed;
        read_error error;
        ASSERT_TRUE(read_result(read_file(dir / "a.csv"), replayed, error)) << error.message;
        EXPECT_EQ(puzzle_text(givens_of(replayed.clues)), puzzle_text(r.puzzle));
    }
}

// A journal whose stream 1 holds stream 0's puzzle (as it is, or with two digits exchanged):
// settling replaces it by the stream's own first puzzle when the rule counts it as a repeat.
TEST(GenerateClimb, DistinctRepeatsAreSettledInStreamOrder) {
    const std::vector<collection_record> records = records_of(climbed_csv());
    ASSERT_GE(records.size(), 2u);
    const auto exchanged = [](cell_grid g) {
        for (std::uint8_t& d : g) d = d == 1 ? 2 : d == 2 ? 1 : d;
        return g;
    };
    const struct {
        const char* rule;
        bool relabelled;
        bool replaced;
    } cases[] = {
        {"none", false, false}, {"exact", false, true}, {"exact", true, false}, {"equivalent", true, true},
    };
    for (const auto& c : cases) {
        scratch_folder dir;
        collection_record fake = records[1];
        fake.puzzle = c.relabelled ? exchanged(records[0].puzzle) : records[0].puzzle;
        fake.solution = c.relabelled ? exchanged(records[0].solution) : records[0].solution;
        fake.attempts = 1;
        write_file(dir / "c.csv.journal", "clue20-tool generate journal: first-seed=5 count=2 kinds=2 min-rating=singles "
                                          "method=climb shard=0/1\n" + journal_line(records[0]) + journal_line(fake));
        const child_result run = run_tool({"generate", "--method", "climb", "--layouts", "builder", "--kinds",
                                           "half-turn", "--count", "2", "--first-seed", "5", "--distinct", c.rule,
                                           "--out", dir / "c.csv"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<collection_record> made = records_of(read_file(dir / "c.csv"));
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(puzzle_text(made[1].puzzle), puzzle_text(c.replaced ? records[1].puzzle : fake.puzzle))
            << c.rule << (c.relabelled ? " relabelled" : "");
        EXPECT_EQ(run.err.find("1 stream went on to its next puzzle") != std::string::npos, c.replaced) << run.err;
    }
}

namespace {

// Half-turn streams with 19 givens (one on the centre) on any layout, made once.
const std::vector<std::string> nineteen_run = {"--method", "climb", "--givens", "19", "--kinds", "half-turn",
                                               "--count", "4", "--first-seed", "5", "--quiet"};

const std::string& nineteen_csv() {
    static const std::string bytes = made_with_one_thread(nineteen_run);
    return bytes;
}

int givens_in(const cell_grid& puzzle) {
    int n = 0;
    for (const std::uint8_t d : puzzle) n += d != 0;
    return n;
}

}  // namespace

// Any layout with a count of its own: the same bytes on any thread count and after a kill
// and a resume, every record with the count asked for and one solution, named so that
// replay climbs to it again.
TEST(GenerateClimb, AnyLayoutWithNineteenGivensIsTheSameOnAnyThreadCountAfterAKillAndByReplay) {
    scratch_folder dir;
    const child_result run = generate(nineteen_run, {"--threads", "3", "--out", dir / "c.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "c.csv"), nineteen_csv());
    const std::vector<collection_record> records = records_of(nineteen_csv());
    ASSERT_EQ(records.size(), 4u);
    for (const collection_record& r : records) {
        EXPECT_EQ(givens_in(r.puzzle), 19);
        EXPECT_NE(r.puzzle[40], 0) << "an odd count puts a given on the centre";
        EXPECT_EQ(count_solutions(r.puzzle, 2), 1);
        EXPECT_EQ(method_text(r.method, r.aim), "climb/2/easy-beyond/any/19");
    }
    const collection_record& last = records.back();
    const child_result again = run_tool({"replay", "--seed", std::to_string(last.seed), "--method",
                                         method_text(last.method, last.aim), "--at", std::to_string(last.attempts),
                                         "--out", dir / "a.csv"});
    ASSERT_EQ(again.status, 0) << again.err;
    // No result file holds 19 givens: replay writes the record, which every command reads.
    const std::vector<collection_record> replayed = records_of(read_file(dir / "a.csv"));
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(puzzle_text(replayed[0].puzzle), puzzle_text(last.puzzle));
    EXPECT_EQ(method_text(replayed[0].method, replayed[0].aim), method_text(last.method, last.aim));
    const child_result checked = run_tool({"check", "--brief", dir / "a.csv"});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

    // Killed once its journal holds a puzzle, then run again: the same file.
    scratch_folder killed_dir;
    std::vector<std::string> args = {"generate"};
    args.insert(args.end(), nineteen_run.begin(), nineteen_run.end());
    args.insert(args.end(), {"--threads", "2", "--out", killed_dir / "c.csv"});
    const std::string journal = killed_dir / "c.csv.journal";
    const child_result killed = run_program(CLUE20_TOOL_PATH, args, {}, "", [&](pid_t child, const child_result&) {
        const std::string so_far = journal_so_far(journal);
        if (std::count(so_far.begin(), so_far.end(), '\n') < 2) return false;
        ::kill(child, SIGKILL);
        return true;
    });
    if (killed.status == 128 + SIGKILL) {
        EXPECT_NE(read_file(journal).find(" method=climb layouts=any givens=19 "), std::string::npos);
        const child_result resumed = run_tool(args);
        ASSERT_EQ(resumed.status, 0) << resumed.err;
    }
    EXPECT_EQ(read_file(killed_dir / "c.csv"), nineteen_csv());
}

// Both mirrors on any layout: puzzles by the dozen, nearly all distinct up to equivalence,
// where the builder's layouts gave one puzzle in all its forms.
TEST(GenerateClimb, BothMirrorsOnAnyLayoutGiveDistinctPuzzles) {
    scratch_folder dir;
    const child_result run = generate({"--method", "climb", "--kinds", "both-mirrors", "--count", "12", "--first-seed",
                                       "1", "--threads", "2"}, {"--out", dir / "c.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> forms;
    for (const collection_record& r : records_of(read_file(dir / "c.csv"))) {
        EXPECT_EQ(r.kind, 3);
        EXPECT_EQ(givens_in(r.puzzle), 20);
        forms.insert(canonical_text(r.puzzle));
    }
    EXPECT_GE(forms.size(), 11u) << run.err;
}

// A maker's pattern file gives puzzles on exactly its cells; a pattern no puzzle can have,
// or a malformed file, is refused with status 2 and the reason before anything is made.
TEST(GenerateClimb, APatternFileGivesPuzzlesOnItsCellsAndAHopelessOneIsRefused) {
    scratch_folder dir;
    const std::string rows = "x...x....\n.......x.\n....x.xx.\nx.x..x...\nx.......x\n...x..x.x\n.xx.x....\n.x.......\n"
                             "....x...x\n";
    write_file(dir / "p.txt", rows);
    const child_result run = run_tool({"generate", "--pattern", dir / "p.txt", "--count", "3", "--first-seed", "2",
                                       "--quiet", "--out", dir / "c.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<collection_record> records = records_of(read_file(dir / "c.csv"));
    ASSERT_EQ(records.size(), 3u);
    for (const collection_record& r : records) {
        std::string cells;
        for (std::size_t i = 0; i < 81; ++i) cells += std::string(r.puzzle[i] != 0 ? "x" : ".") + (i % 9 == 8 ? "\n" : "");
        EXPECT_EQ(cells, rows);
        EXPECT_EQ(count_solutions(r.puzzle, 2), 1);
        EXPECT_EQ(method_text(r.method, r.aim), "climb/2/easy-beyond/pattern/880082d4880895a080088");
    }

    write_file(dir / "hopeless.txt", "xxxxxxxxx\nxxxxxxxxx\nxxxxxxxxx\n.........\nxxxxxxxxx\n.........\n"
                                     "xxxxxxxxx\nxxxxxxxxx\nxxxxxxxxx\n");
    write_file(dir / "bad.txt", "xxxxxxxxx\nxxxx\n");
    const struct {
        std::vector<std::string> args;
        std::string error;
    } refused[] = {
        {{"--pattern", dir / "hopeless.txt"},
         "clue20-tool generate: " + dir / "hopeless.txt" + ": in the pattern, rows 4 and 6 hold no given"},
        {{"--pattern", dir / "bad.txt"}, "clue20-tool generate: " + dir / "bad.txt" + ":2: 4 cells on the line"},
        {{"--pattern", dir / "missing.txt"}, "clue20-tool generate: cannot read " + dir / "missing.txt"},
        {{"--pattern", dir / "p.txt", "--kinds", "2"}, "clue20-tool generate: --pattern sets the givens' cells"},
        {{"--givens", "19", "--method", "search"}, "clue20-tool generate: --layouts, --givens and --pattern shape a climb"},
        {{"--givens", "19", "--layouts", "builder"}, "clue20-tool generate: the builder's layouts hold 20 givens"},
        {{"--givens", "16"}, "clue20-tool generate: --givens"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"generate", "--count", "1", "--out", dir / "x.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const child_result r = run_tool(args);
        EXPECT_EQ(r.status, 2) << c.error;
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
        EXPECT_FALSE(exists(dir / "x.csv.journal"));
    }
}

// Where no puzzle has ever been found, the run says so at the start and on its progress
// line, and runs until stopped; it resumes like any run.
TEST(GenerateClimb, ACountWithNoPuzzleKnownSaysSoAndRunsUntilStopped) {
    scratch_folder dir;
    const std::vector<std::string> args = {"generate", "--givens", "17", "--kinds", "half-turn", "--count", "1",
                                           "--first-seed", "3", "--threads", "1", "--progress", "1",
                                           "--out", dir / "c.csv"};
    const std::string words = "no puzzle with this count of givens in this kind has ever been found";
    const auto on_progress_line = [&](const child_result& so_far) {
        const std::size_t line = so_far.err.find("puzzles 0 of 1");
        return line != std::string::npos && so_far.err.find(words, line) != std::string::npos;
    };
    const child_result first = run_tool_until(args, SIGINT, on_progress_line);
    EXPECT_EQ(first.status, 130) << first.err;
    EXPECT_EQ(first.err.rfind("clue20-tool generate: " + words, 0), 0u) << first.err;
    const child_result again = run_tool_until(args, SIGINT, [](const child_result& so_far) {
        return so_far.err.find("resuming from") != std::string::npos;
    });
    EXPECT_EQ(again.status, 130) << again.err;
    // Over several kinds, the words speak of them all.
    const std::string several = "no puzzle with this count of givens in any of these kinds has ever been found";
    const child_result over_all = run_tool_until(
        {"generate", "--givens", "17", "--count", "1", "--first-seed", "3", "--threads", "1", "--out", dir / "d.csv"},
        SIGINT, [&](const child_result& so_far) { return so_far.err.find(several) != std::string::npos; });
    EXPECT_EQ(over_all.status, 130) << over_all.err;
}

// With the check, the levels are the ladder's: a climb aimed at medium grows like any run, to
// the bytes a larger run writes at once, and names the ladder's levels in its method and
// journal, where a run on the check's older technique names keeps the identity it always had.
// Levels the check does not reach are refused with the reason and the way to them.
TEST(GenerateClimb, TheCheckCountsTheLaddersLevels) {
    scratch_folder dir;
    const auto climb = [&](const std::string& out, const char* count, std::vector<std::string> levels) {
        std::vector<std::string> args = {"generate", "--method", "climb", "--kinds", "half-turn", "--count", count,
                                         "--first-seed", "9", "--threads", "2", "--quiet", "--out", out};
        args.insert(args.end(), levels.begin(), levels.end());
        return run_tool(args);
    };
    ASSERT_EQ(climb(dir / "two.csv", "2", {"--difficulty", "medium"}).status, 0);
    ASSERT_EQ(climb(dir / "grown.csv", "1", {"--difficulty", "medium"}).status, 0);
    const child_result grown = climb(dir / "grown.csv", "2", {"--difficulty", "medium"});
    ASSERT_EQ(grown.status, 0) << grown.err;
    const std::string bytes = read_file(dir / "two.csv");
    EXPECT_EQ(read_file(dir / "grown.csv"), bytes);
    for (const collection_record& r : records_of(bytes)) {
        EXPECT_EQ(r.level, ladder_level::medium);
        EXPECT_EQ(method_text(r.method, r.aim), "climb/2/easy-beyond/any/20/levels/medium-medium");
    }
    run_plan plan;
    plan.method = stream_method::climb;
    plan.filter.min_rating = plan.filter.max_rating = rating_level::triples;
    EXPECT_EQ(run_identity(plan), "first-seed=1 count=0 kinds=0,1,2,3 min-rating=triples max-rating=triples "
                                  "method=climb shard=0/1");
    plan.filter = stream_filter{};
    plan.filter.ladder_levels = true;
    plan.filter.ladder_lo = plan.filter.ladder_hi = ladder_level::medium;
    EXPECT_EQ(run_identity(plan), "first-seed=1 count=0 kinds=0,1,2,3 min-rating=singles method=climb "
                                  "levels=medium-medium shard=0/1");

    // A journal of a run made before the ladder with the older --difficulty hard (the check's
    // naked triples) resumes under the technique's name, and finds what it found then.
    const std::string old_identity = "first-seed=9 count=1 kinds=2 min-rating=triples max-rating=triples "
                                     "method=climb layouts=any givens=20 shard=0/1";
    write_file(dir / "old.csv.journal", "clue20-tool generate journal: " + old_identity + "\n");
    const child_result resumed = run_tool({"generate", "--method", "climb", "--kinds", "half-turn", "--count", "1",
                                           "--first-seed", "9", "--difficulty", "triples", "--out", dir / "old.csv"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find("resuming from " + dir / "old.csv.journal"), std::string::npos) << resumed.err;
    const std::vector<collection_record> old = records_of(read_file(dir / "old.csv"));
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].rating, rating_level::triples);
    EXPECT_EQ(method_text(old[0].method, old[0].aim), "climb/2/hard-hard/any/20");

    const struct {
        std::vector<std::string> args;
        const char* words;
    } refused[] = {
        {{"--method", "search", "--difficulty", "hard"}, "too few to promise one; give --solver ladder"},
        {{"--method", "climb", "--difficulty", "hard"}, "too rarely to promise one"},
        {{"--method", "climb", "--min-rating", "unfair"}, "no puzzle it keeps is unfair; give --solver ladder"},
        {{"--difficulty", "needs-guessing"}, "completed without guessing"},
        {{"--min-rating", "medium", "--max-rating", "x-wing"}, "mix the ladder's levels"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"generate", "--count", "1", "--out", dir / "x.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const child_result r = run_tool(args);
        EXPECT_EQ(r.status, 2) << c.words;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        EXPECT_FALSE(exists(dir / "x.csv.journal"));
    }
}

// A climb on the builder's layouts without a level, or with the check's older levels by their
// technique names, finds what it found before the ladder's levels were counted: the records
// below are those such runs wrote then.
TEST(GenerateClimb, TheBuildersClimbWithoutTheLaddersLevelsIsAsBefore) {
    const struct {
        std::vector<std::string> levels;
        const char* method;
        std::uint64_t attempts[2];
        const char* puzzles[2];
    } cases[] = {
        {{}, "climb/2/easy-beyond", {18209, 715},
         {"..1...8......8...7..3...5...9..6...4...5.3...2...7..1...5...1..7...4......6...2..",
          "...6.5....7......3....8.5....6.4....2.3...9.1....7.3....8.3....9......5....2.6..."}},
        {{"--difficulty", "x-wing"}, "climb/2/expert-expert", {44078, 130316},
         {"8.1..........9.2.4.7.6............3.4.2...9.8.6............8.7.1.9.3..........5.6",
          ".8..........6.3.2.7.1............7.4.6.3.9.8.9.5............6.9.3.8.2..........5."}},
    };
    for (const auto& c : cases) {
        scratch_folder dir;
        std::vector<std::string> args = {"generate", "--method", "climb", "--layouts", "builder", "--kinds", "half-turn",
                                         "--count", "2", "--first-seed", "5", "--threads", "2", "--quiet",
                                         "--out", dir / "c.csv"};
        args.insert(args.end(), c.levels.begin(), c.levels.end());
        const child_result run = run_tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<collection_record> records = records_of(read_file(dir / "c.csv"));
        ASSERT_EQ(records.size(), 2u);
        for (std::size_t j = 0; j < 2; ++j) {
            EXPECT_EQ(records[j].attempts, c.attempts[j]) << c.method;
            EXPECT_EQ(puzzle_text(records[j].puzzle), c.puzzles[j]) << c.method;
            EXPECT_EQ(method_text(records[j].method, records[j].aim), c.method);
        }
    }
}

// --solver ladder climbs to levels the check never reaches, named in the records' method so
// that replay climbs to the same record; without it those levels are refused with the
// reason.
TEST(GenerateClimb, TheLadderJudgesLevelsTheCheckCannotReach) {
    scratch_folder dir;
    const child_result run = run_tool({"generate", "--solver", "ladder", "--difficulty", "unfair", "--kinds", "half-turn",
                                       "--count", "2", "--first-seed", "4", "--threads", "2", "--quiet", "--out",
                                       dir / "c.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<collection_record> records = records_of(read_file(dir / "c.csv"));
    ASSERT_EQ(records.size(), 2u);
    for (const collection_record& r : records) {
        EXPECT_EQ(method_text(r.method, r.aim), "climb/2/easy-beyond/any/20/ladder/unfair-unfair");
        EXPECT_EQ(count_solutions(r.puzzle, 2), 1);
        // The record states the ladder's verdict that kept it, as check works it out.
        const ladder_result rated = ladder_rate(r.puzzle);
        EXPECT_EQ(r.level, ladder_level::unfair);
        EXPECT_EQ(r.scale, rated.scale);
        EXPECT_EQ(r.hardest, rated.hardest);
    }
    // check passes them: the ladder accepted them, so the search's check stopping short is a
    // note, not a failure.
    const child_result checked = run_tool({"check", "--brief", dir / "c.csv"});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("logic 0/2 (2 beyond the search's techniques)"), std::string::npos) << checked.out;
    const collection_record& last = records.back();
    const child_result again = run_tool({"replay", "--seed", std::to_string(last.seed), "--method",
                                         method_text(last.method, last.aim), "--out", dir / "r.csv"});
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<collection_record> replayed = records_of(read_file(dir / "r.csv"));
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(puzzle_text(replayed[0].puzzle), puzzle_text(last.puzzle));
    EXPECT_EQ(replayed[0].attempts, last.attempts);

    for (const char* level : {"unfair", "extreme"}) {
        const child_result refused = run_tool({"generate", "--method", "climb", "--difficulty", level, "--count", "1",
                                               "--out", dir / "x.csv"});
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("give --solver ladder"), std::string::npos) << refused.err;
    }
    const child_result guessing = run_tool({"generate", "--solver", "ladder", "--difficulty", "needs-guessing",
                                            "--count", "1", "--out", dir / "x.csv"});
    EXPECT_EQ(guessing.status, 2) << guessing.err;
}

// A default collection passes check, whatever layouts it climbed: stream 0 of first seed 2
// is a both-mirrors puzzle with givens on row 5, which the search's builders never make.
TEST(GenerateClimb, ADefaultCollectionPassesCheck) {
    scratch_folder dir;
    for (const char* format : {"csv", "jsonl"}) {
        const std::string out = dir / (std::string("c.") + format);
        ASSERT_EQ(run_tool({"generate", "--count", "1", "--first-seed", "2", "--quiet", "--format", format, "--out", out})
                      .status,
                  0);
        const child_result checked = run_tool({"check", out});
        EXPECT_EQ(checked.status, 0) << checked.out;
        EXPECT_NE(checked.out.find("symmetry    ok: both mirrors"), std::string::npos) << checked.out;
    }
}
