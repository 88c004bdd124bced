// How `solve` and `check --brief` scale with --threads: the built clue20-tool run as a whole
// process on the 17-given list (../shared/data/sudoku17.txt beside the checkout, the file
// CLUE20_SEVENTEEN_LIST names, else the slice in tests/data), on 1 thread, 2, and one a
// hardware thread, in one run, so that the speed-up against one thread (the `speedup`
// counter) holds whatever the machine does meanwhile. Times are wall times; items are puzzles.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string& list_path() {
    static const std::string path = [] {
        const char* named = std::getenv("CLUE20_SEVENTEEN_LIST");
        const std::string seventeen = named != nullptr ? named : CLUE20_SEVENTEEN_LIST;
        if (std::ifstream(seventeen).good()) return seventeen;
        return std::string(CLUE20_TEST_DATA) + "/sudoku17_slice.txt";
    }();
    return path;
}

std::size_t puzzles_in_list() {
    std::ifstream in(list_path());
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) n += !line.empty() && line[0] != '#';
    return n;
}

// Runs the tool with `args`, its output thrown away; false when it could not run or failed
// with trouble (status 2 or a signal).
bool run_tool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string tool = CLUE20_TOOL_PATH;
    argv.push_back(tool.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) != 2;
}

// The wall time of one thread's run of each command, for the speed-up of the others.
std::map<std::string, double> one_thread_seconds;

void run_command(benchmark::State& state, const std::vector<std::string>& command) {
    const unsigned threads = state.range(0) == 0 ? std::max(1u, std::thread::hardware_concurrency())
                                                 : static_cast<unsigned>(state.range(0));
    std::vector<std::string> args = command;
    args.insert(args.begin() + 1, {"--threads", std::to_string(threads)});
    args.push_back(list_path());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!run_tool(args)) {
            state.SkipWithError("the tool failed");
            return;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        seconds += took.count();
    }
    seconds /= static_cast<double>(state.iterations());
    const std::string name = command[0] + (command.size() > 1 ? " " + command[1] : "");
    if (threads == 1) one_thread_seconds[name] = seconds;
    if (one_thread_seconds.count(name) != 0) state.counters["speedup"] = one_thread_seconds[name] / seconds;
    state.counters["threads"] = threads;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(puzzles_in_list()));
}

// Arg 0 stands for one thread a hardware thread.
void BM_Solve(benchmark::State& state) { run_command(state, {"solve", "--quiet"}); }
BENCHMARK(BM_Solve)->Arg(1)->Arg(2)->Arg(0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CheckBrief(benchmark::State& state) { run_command(state, {"check", "--brief"}); }
BENCHMARK(BM_CheckBrief)->Arg(1)->Arg(2)->Arg(0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
