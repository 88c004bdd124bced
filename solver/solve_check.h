// The logical solve check: decides whether an attempt's clues force the whole grid.
//
// At most nine passes; each runs hidden singles, naked pairs, naked triples, X-wing and
// naked singles in this order on worker w's slot, filling the grid in place. A pass that
// places no digit ends the check. Verdict in outcome[w]: 0 stuck (or out of passes),
// 1 solved, 2 contradiction.
//
// Precondition (set up by the attempt loop): reset slot, clue digits assigned with their
// peers' ban marks set, outcome[w] = 0 and remaining[w] = 81 - clue_total.
#pragma once

#include <cstdint>

// What a solve check did, for people who want to know how hard a puzzle is: the passes it
// started and, per technique in pass order, the digits placed and the ban marks set.
enum technique : std::uint8_t {
    technique_hidden_singles,
    technique_naked_pairs,
    technique_naked_triples,
    technique_x_wing,
    technique_naked_singles,
    technique_count
};
struct solve_profile {
    std::uint8_t passes = 0;
    std::uint16_t placed[technique_count] = {};
    std::uint16_t ruled_out[technique_count] = {};
};

// Runs the check on worker w; when `profile` is given, also records what each technique did.
void solve_check(std::uint8_t w, solve_profile* profile = nullptr);

// The check as the attempt loop runs it, on a slot left by assign_clue_digits_masked (see
// candidates/clue_digits.h): same verdict, grid and remaining count as solve_check; the
// ban marks and list bytes are not written (see worker_slot::write_bytes).
void solve_check_assigned(std::uint8_t w);

// Puts `digit` into the empty cell (row, col) and bans it in the cell's empty peers,
// rebuilding their lists. Returns true when this filled the last empty cell; the peers are
// then left untouched and the calling technique must stop at once. The cell's own marks,
// list and count stay as they were.
bool place_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t w);

// Rules `digit` out for (row, col) and rebuilds its list; a filled cell is left alone.
void exclude_digit(std::uint8_t row, std::uint8_t col, std::uint8_t digit, std::uint8_t w);

// The techniques, each scanning rows, then columns, then boxes.
void hidden_singles(std::uint8_t w);
void hidden_singles_rows(std::uint8_t w);
void hidden_singles_columns(std::uint8_t w);
void hidden_singles_boxes(std::uint8_t w);

void naked_pairs(std::uint8_t w);
void naked_pairs_rows(std::uint8_t w);
void naked_pairs_columns(std::uint8_t w);
void naked_pairs_boxes(std::uint8_t w);

void naked_triples(std::uint8_t w);
void naked_triples_rows(std::uint8_t w);
void naked_triples_columns(std::uint8_t w);
void naked_triples_boxes(std::uint8_t w);

void x_wing(std::uint8_t w);

void naked_singles(std::uint8_t w);
