// clue20: finds one 20-clue symmetric puzzle that the logical solve check completes,
// writes it with its solution to a.csv and prints the elapsed time. Takes no input.
#include <iostream>

#include "search/result_file.h"
#include "search/search_cycle.h"
#include "search/shared_state.h"

int main() {
    clue_total = 20;
    const std::int64_t start_ms = elapsed_clock_ms();
    const std::uint8_t winner = search_until_valid();
    return finish_run(result_file_name, winner, start_ms, std::cout, std::cerr);
}
