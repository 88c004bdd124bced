// clue20: finds one 20-clue symmetric puzzle that the logical solve check completes,
// writes it with its solution to a.csv and prints the elapsed time. Run without arguments
// it takes no input at all; --verbose also tells where the puzzle came from.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "clue20_version.h"
#include "files/replace_file.h"
#include "files/result_file.h"
#include "search/clue20_help.h"
#include "search/engine.h"
#include "search/search_cycle.h"
#include "state/shared_state.h"

namespace {

#ifdef CLUE20_TEST_CYCLE_SEED
// The test build: every cycle takes this base seed instead of the calendar time.
std::int32_t fixed_cycle_seed() { return CLUE20_TEST_CYCLE_SEED; }
#endif

// `text` with every byte outside printable ASCII shown as \xHH.
std::string printable(const char* text) {
    std::string shown;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += *p;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

// Prints `text` on standard output; the exit status of a run that only prints.
int print_only(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "clue20: cannot write to standard output\n");
        return 1;
    }
    return 0;
}

// Where the puzzle came from and what finding it took, for --verbose.
void print_search_report(const search_summary& s, std::int64_t search_ms) {
    const double seconds = static_cast<double>(search_ms) / 1000.0;
    const double per_second = static_cast<double>(s.total_attempts) * 1000.0 /
                              static_cast<double>(search_ms > 0 ? search_ms : 1);
    std::fprintf(stderr, "base seed %d, %u search cycle%s in %.3f s\n", s.base, s.cycles,
                 s.cycles == 1 ? "" : "s", seconds);
    std::fprintf(stderr, "winner: worker %u, at its attempt %llu\n", s.winner,
                 static_cast<unsigned long long>(s.winner_attempts));
    std::fprintf(stderr, "attempts of all workers: %llu, %.0f per second\n",
                 static_cast<unsigned long long>(s.total_attempts), per_second);
    std::fprintf(stderr, "the puzzle again:\nclue20-tool replay --seed %d --worker %u --out %s\n",
                 s.base, s.winner, result_file_name);
}

}  // namespace

int main(int argc, char** argv) {
    clue_total = search_clue_count;
    const std::int64_t start_ms = elapsed_clock_ms();

    bool verbose = false, help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            help = true;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            version = true;
        } else {
            std::fprintf(stderr, "clue20: unknown argument '%s' (see 'clue20 --help')\n",
                         printable(argv[i]).c_str());
            return 2;
        }
    }
    if (help) return print_only(clue20_help_text);
    if (version) return print_only(std::string("clue20 ") + CLUE20_VERSION + "\n");

    // A search can take minutes; an a.csv that cannot be written is told at once.
    std::string error;
    if (!check_writable(result_file_name, error)) {
        std::fprintf(stderr, "clue20: %s\n", error.c_str());
        return 1;
    }

    search_inputs inputs;
#ifdef CLUE20_TEST_CYCLE_SEED
    inputs.cycle_seed = fixed_cycle_seed;
#endif
    const search_summary summary = run_search(inputs);
    const std::int64_t search_ms = elapsed_clock_ms() - start_ms;
    const int status = finish_run(result_file_name, format_result_file(summary.winner), start_ms, std::cout,
                                  std::cerr, timing_encoding_for(STDOUT_FILENO));
    if (verbose) print_search_report(summary, search_ms);
    return status;
}
