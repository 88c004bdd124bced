// The human technique ladder: a puzzle solved one step at a time as a person would, always by
// the simplest technique that makes progress (judges/techniques.h lists them in the order
// tried), and rated by the hardest step of that path.
//
// The ladder goes in rounds: every instance of the simplest technique that finds anything on
// the board, taken one after the other as steps (an instance the ones before it already did
// entirely is dropped), then back to the simplest technique. What a round does depends on the
// board alone, so every image of a puzzle (rows, columns, bands, stacks exchanged, the grid
// transposed, the digits renamed) takes the same path and gets the same level, scale and
// hardest technique; the fixed scan orders, written at each finder in judges/ladder.cpp, only
// decide the order of a round's steps. Since scale never falls along the table, the hardest
// step is the one of the technique tried last. The uniqueness techniques assume the puzzle has
// one solution (check it with judges/solution_counter.h). It stands apart from the engine: it
// reads only puzzle/ and judges/units.h. doc/DIFFICULTY.md describes the ladder and its
// calibration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "judges/techniques.h"
#include "puzzle/puzzle.h"

struct ladder_removal {
    std::uint8_t cell;
    std::uint16_t digits;  // bit d-1 = digit d ruled out
};

struct ladder_step {
    ladder_technique tech;
    std::int16_t cell = -1;                // a placement (singles; a forcing chain that places)
    std::uint8_t digit = 0;
    std::vector<ladder_removal> removals;  // candidates ruled out, cells in row order
    std::string text;  // the step in words, e.g. "r3c7 = 4: hidden single in box 3",
                       // "pointing: the 7s of box 4 lie in row 5: removes 7 from r5c7 and r5c8"
};

struct ladder_result {
    ladder_level level = ladder_level::guessing;  // guessing when the ladder stops short
    std::uint8_t scale = 0;                       // tenths: the hardest step's scale value
    ladder_technique hardest{};                          // the hardest step's technique (valid when any step was taken)
    std::uint16_t counts[ladder_technique_count] = {};   // steps of each technique taken
    std::uint8_t left = 81;                       // cells still empty where the ladder stopped: 0 = solved
    bool contradiction = false;  // the givens clash or lead to a cell or unit without a digit
    bool solved() const { return left == 0 && !contradiction; }
};

// Rates the puzzle given row by row (0 = empty) by the ladder, simplest step first; appends each
// step to *steps (with its text) when steps is not null. Deterministic; allocation-free when
// steps is null. A puzzle the ladder cannot finish, or that has no solution, is `guessing`; its
// scale and hardest are those of the steps it took until then. The level is the hardest
// technique's, except that a path with a direct technique (listed easy, as it comes before the
// naked single) is medium unless singles alone finish the puzzle.
ladder_result ladder_rate(const cell_grid& givens, std::vector<ladder_step>* steps = nullptr);

// A board part way through: the digits placed (0 = empty) and the candidates of the empty
// cells (bit d-1 = digit d; 0 for a filled cell). For hints, explanations and tests that look
// at one step at a time.
struct ladder_board {
    cell_grid values = {};
    std::uint16_t candidates[81] = {};
};

// The board of the givens: each empty cell holds every digit its filled peers allow. Givens
// that clash are placed all the same (the board is then broken: see ladder_rate).
ladder_board ladder_start(const cell_grid& givens);

// Takes a step on the board: its placement (ruling the digit out of the cell's peers) and its
// removals.
void ladder_apply(ladder_board& board, const ladder_step& step);

// The first step of technique t on the board in that technique's scan order, whether or not a
// simpler technique has one; its words in step->text. False when t finds nothing.
bool ladder_find(const ladder_board& board, ladder_technique t, ladder_step* step);

// The step the ladder takes next on the board: the simplest technique's first step. False when
// no technique finds one.
bool ladder_next(const ladder_board& board, ladder_step* step);

// True when singles (full house, hidden and naked) and locked candidates (pointing and
// claiming) alone complete the puzzle, whatever the order; such a puzzle is at most medium.
bool ladder_singles_and_locked_solve(const cell_grid& givens);
