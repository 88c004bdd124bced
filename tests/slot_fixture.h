// Helpers that build small worker slots by hand and read them back as text, so that a test
// can state a unit's cells in one line: "37 37 357 . . =5 - . .".
//
// Cell tokens, one per position of a unit:
//   .       empty, no ban mark (all nine digits possible)
//   37      empty, exactly the digits 3 and 7 possible (list rebuilt)
//   -       empty, every digit ruled out (list rebuilt, count 0)
//   ~56     empty, exactly 5 and 6 possible by its marks, but the list not rebuilt (it
//           keeps what it held, 1..9 on a blank slot), so a rebuild shows in the list
//   =5      filled with 5; its own marks, list and count are left as they were
//   =5:37   filled with 5, with marks, list and count as if the cell had had {3, 7}
//           when it was filled (a stale count of 2)
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "state/shared_state.h"

// The slot's plain byte arrays, grid to layout_kind: a test that checks what a stage may
// write compares or fills these bytes, leaving the derived boards after them alone.
inline constexpr std::size_t plain_slot_bytes = offsetof(worker_slot, layout_kind) + 1;

// Units and positions as the tests name them: row u, column u or box u (boxes row by row
// from the top left, their cells row by row), position p = 0..8.
enum class unit_kind : std::uint8_t { row, column, box };

struct cell_ref {
    std::uint8_t row;
    std::uint8_t col;
};

constexpr cell_ref unit_cell(unit_kind kind, std::uint8_t u, std::uint8_t p) {
    switch (kind) {
        case unit_kind::row: return {u, p};
        case unit_kind::column: return {p, u};
        default:
            return {static_cast<std::uint8_t>(u / 3 * 3 + p / 3),
                    static_cast<std::uint8_t>(u % 3 * 3 + p % 3)};
    }
}

namespace fixture {

// The slot that the hand-built tests work on; no test thread uses it.
inline constexpr std::uint8_t tw = 7;

// Reset slot w, rebuild every list (1..9), outcome 0, remaining 81.
void blank_slot(std::uint8_t w = tw);

// Empty cell in which exactly `digits` are possible; its list is rebuilt.
void set_cands(std::uint8_t r, std::uint8_t c, std::string_view digits, std::uint8_t w = tw);

// Bans digit d in every cell of the unit but those at the given positions (lists rebuilt).
void allow_only_at(unit_kind kind, std::uint8_t u, std::uint8_t d,
                   std::initializer_list<std::uint8_t> positions, std::uint8_t w = tw);

// Sets one cell from a token (see above).
void set_cell(std::uint8_t r, std::uint8_t c, std::string_view token, std::uint8_t w = tw);

// Sets the nine cells of a unit from nine space-separated tokens.
void set_unit(unit_kind kind, std::uint8_t u, std::string_view tokens, std::uint8_t w = tw);

// The token that describes a cell now: empty cells by their list ("." for 1..9, "-" for
// none), filled cells as "=d" or, when their list is not 1..9, "=d:list".
std::string cell_text(std::uint8_t r, std::uint8_t c, std::uint8_t w = tw);

// The nine tokens of a unit, space-separated.
std::string unit_text(unit_kind kind, std::uint8_t u, std::uint8_t w = tw);

// The digits whose ban mark is set in a cell, ascending ("" for none).
std::string marks(std::uint8_t r, std::uint8_t c, std::uint8_t w = tw);

// The cells whose grid value, marks, count or list (entries below the count) differ
// between `before` and slot w now, as "(r,c)" joined by spaces, in row order.
std::string changed_cells(const worker_slot& before, std::uint8_t w = tw);

// The same, for the cells outside one unit.
std::string changed_outside(const worker_slot& before, unit_kind kind, std::uint8_t u,
                            std::uint8_t w = tw);

// One row case of a unit technique: row 3 of a blank slot set up as `before`, and as the
// technique must leave it.
struct unit_case {
    const char* name;
    const char* before;
    const char* after;
};

// Runs `member` on each case and checks row 3, that nothing outside it moved, and that no
// outcome was set and no digit placed.
void check_row_cases(void (*member)(std::uint8_t), std::initializer_list<unit_case> cases);

// True when every empty cell's list and count match its ban marks.
bool lists_current(std::uint8_t w = tw);

// Sets the grid of slot w from 81 characters, '0' for empty (nothing else is touched).
void set_grid(std::string_view digits81, std::uint8_t w = tw);

// The grid as 81 characters, '0' for an empty cell.
std::string grid_text(std::uint8_t w = tw);

// Reset slot w, put in the given grid (81 characters), and for every empty cell ban the
// digits of its peers and rebuild its list, as the clue assignment would leave it;
// remaining = number of empty cells, outcome 0.
void load_puzzle(std::string_view digits81, std::uint8_t w = tw);

// A complete valid solution, used as the base of hand-built grids.
inline constexpr std::string_view solved_grid =
    "534678912"
    "672195348"
    "198342567"
    "859761423"
    "426853791"
    "713924856"
    "961537284"
    "287419635"
    "345286179";

}  // namespace fixture
