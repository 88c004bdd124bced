/*
 * Writes chosen cell states into the global slot array and turns slots back into text for
 * comparison. The ban marks are the source: the setters write them and call rebuild_candidates to
 * derive the list and count, except where a token asks for a stale list. Units are split into
 * tokens that go cell by cell through set_cell, and unit_text joins the cells again in the same
 * position order. Slots keep their content between tests, so a test starts with blank_slot or
 * load_puzzle. Those two set remaining; the cell and grid setters leave it alone, so a test that
 * depends on it must set it.
 */
#include "tests/slot_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "candidates/candidate_model.h"

namespace fixture {

namespace {

// Overwrites the nine marks, so earlier bans do not survive. The order of the digits does not
// matter: "37" and "73" both clear the marks of 3 and 7 and set the other seven.
void set_marks_from(std::uint8_t r, std::uint8_t c, std::string_view digits, std::uint8_t w) {
    for (std::uint8_t d = 1; d <= 9; ++d) {
        const bool allowed = digits.find(static_cast<char>('0' + d)) != std::string_view::npos;
        slot[w].ban[r][c][d - 1] = allowed ? 0 : 1;
    }
    rebuild_candidates(r, c, w);
}

// Reads the list up to its count; entries past the count are leftovers and are not looked at.
std::string list_text(std::uint8_t r, std::uint8_t c, std::uint8_t w) {
    std::string s;
    for (std::uint8_t k = 0; k < slot[w].cand_count[r][c]; ++k) {
        s += static_cast<char>('0' + slot[w].cand_list[r][c][k]);
    }
    return s;
}

}  // namespace

void blank_slot(std::uint8_t w) {
    reset_slot(w);
    // The lists are derived data, so they are rebuilt from the marks once the reset is done.
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) rebuild_candidates(r, c, w);
    }
    slot[w].outcome = 0;
    slot[w].remaining = 81;
}

// Also empties a cell that was filled, without adding it to remaining.
void set_cands(std::uint8_t r, std::uint8_t c, std::string_view digits, std::uint8_t w) {
    slot[w].grid[r][c] = 0;
    set_marks_from(r, c, digits, w);
}

// Adds bans and lifts none: a listed position where d was already banned stays banned. With one
// position, as in row 0, digit 5, {3}, cell (0,3) becomes a hidden single; with an empty list d is
// banned in the whole unit.
void allow_only_at(unit_kind kind, std::uint8_t u, std::uint8_t d,
                   std::initializer_list<std::uint8_t> positions, std::uint8_t w) {
    for (std::uint8_t p = 0; p < 9; ++p) {
        bool keep = false;
        for (std::uint8_t q : positions) keep = keep || q == p;
        if (keep) continue;
        const cell_ref cell = unit_cell(kind, u, p);
        slot[w].ban[cell.row][cell.col][d - 1] = 1;
        rebuild_candidates(cell.row, cell.col, w);
    }
}

// The token must not be empty, since its first character is read. "." has to be caught before the
// digit case at the end: taken as a set of digits it names none, which would ban all nine instead
// of allowing them.
void set_cell(std::uint8_t r, std::uint8_t c, std::string_view token, std::uint8_t w) {
    if (token == ".") return set_cands(r, c, "123456789", w);
    if (token == "-") return set_cands(r, c, "", w);
    if (token.front() == '~') {
        slot[w].grid[r][c] = 0;
        // The marks are written here without set_marks_from, because that would rebuild the list
        // and remove the lag this token is meant to create.
        for (std::uint8_t d = 1; d <= 9; ++d) {
            slot[w].ban[r][c][d - 1] =
                token.find(static_cast<char>('0' + d)) == std::string_view::npos ? 1 : 0;
        }
        return;
    }
    if (token.front() == '=') {
        const std::uint8_t d = static_cast<std::uint8_t>(token[1] - '0');
        // In "=5:37" the digit is at index 1 and the colon at 2, so "37" becomes the marks and the
        // list. The digit goes into the grid last, after the list has been rebuilt.
        if (const auto colon = token.find(':'); colon != std::string_view::npos) {
            set_marks_from(r, c, token.substr(colon + 1), w);
        }
        slot[w].grid[r][c] = d;
        return;
    }
    set_cands(r, c, token, w);
}

void set_unit(unit_kind kind, std::uint8_t u, std::string_view tokens, std::uint8_t w) {
    std::uint8_t p = 0;
    std::size_t i = 0;
    while (i < tokens.size()) {
        if (tokens[i] == ' ') {
            ++i;
            continue;
        }
        // After the last token find returns npos, which min cuts down to the length of the text.
        const std::size_t end = std::min(tokens.find(' ', i), tokens.size());
        // Checked before p is used, as 9 is no position. The nine cells before it have already
        // been written when this throws.
        if (p == 9) throw std::invalid_argument("more than nine cell tokens");
        const cell_ref cell = unit_cell(kind, u, p++);
        set_cell(cell.row, cell.col, tokens.substr(i, end - i), w);
        i = end;
    }
    if (p != 9) throw std::invalid_argument("fewer than nine cell tokens");
}

// Goes by the list, not the marks, so a cell set with "~56" on a blank slot reads as "." until
// something rebuilds it.
std::string cell_text(std::uint8_t r, std::uint8_t c, std::uint8_t w) {
    const std::string list = list_text(r, c, w);
    const std::uint8_t d = slot[w].grid[r][c];
    if (d != 0) {
        std::string s = "=" + std::string(1, static_cast<char>('0' + d));
        return list == "123456789" ? s : s + ":" + list;
    }
    if (list.empty()) return "-";
    return list == "123456789" ? "." : list;
}

std::string unit_text(unit_kind kind, std::uint8_t u, std::uint8_t w) {
    std::string s;
    for (std::uint8_t p = 0; p < 9; ++p) {
        const cell_ref cell = unit_cell(kind, u, p);
        if (p != 0) s += ' ';
        s += cell_text(cell.row, cell.col, w);
    }
    return s;
}

// Reads the marks themselves, so it shows bans that the list does not reflect yet: "1234789" for a
// cell set with "~56".
std::string marks(std::uint8_t r, std::uint8_t c, std::uint8_t w) {
    std::string s;
    for (std::uint8_t d = 1; d <= 9; ++d) {
        if (slot[w].ban[r][c][d - 1]) s += static_cast<char>('0' + d);
    }
    return s;
}

std::string changed_cells(const worker_slot& before, std::uint8_t w) {
    const worker_slot& now = slot[w];
    std::string s;
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            bool same = before.grid[r][c] == now.grid[r][c] &&
                        std::memcmp(before.ban[r][c], now.ban[r][c], 9) == 0 &&
                        before.cand_count[r][c] == now.cand_count[r][c];
            // The counts are known to be equal here, so one bound serves both lists. The limit of
            // 9 keeps the reads inside the nine entries if a count is too large.
            for (std::uint8_t k = 0; same && k < now.cand_count[r][c] && k < 9; ++k) {
                same = before.cand_list[r][c][k] == now.cand_list[r][c][k];
            }
            if (same) continue;
            if (!s.empty()) s += ' ';
            s += "(" + std::to_string(r) + "," + std::to_string(c) + ")";
        }
    }
    return s;
}

std::string changed_outside(const worker_slot& before, unit_kind kind, std::uint8_t u,
                            std::uint8_t w) {
    // The unit's present cells are copied over a private copy of the old slot. They then compare
    // as equal, and changed_cells reports just the rest.
    worker_slot masked;
    std::memcpy(&masked, &before, sizeof masked);
    for (std::uint8_t p = 0; p < 9; ++p) {
        const cell_ref c = unit_cell(kind, u, p);
        masked.grid[c.row][c.col] = slot[w].grid[c.row][c.col];
        masked.cand_count[c.row][c.col] = slot[w].cand_count[c.row][c.col];
        std::memcpy(masked.ban[c.row][c.col], slot[w].ban[c.row][c.col], 9);
        std::memcpy(masked.cand_list[c.row][c.col], slot[w].cand_list[c.row][c.col], 9);
    }
    return changed_cells(masked, w);
}

bool lists_current(std::uint8_t w) {
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            // A filled cell may keep the list it had when it was filled, so it is not checked.
            if (slot[w].grid[r][c] != 0) continue;
            std::string expected;
            for (std::uint8_t d = 1; d <= 9; ++d) {
                if (!slot[w].ban[r][c][d - 1]) expected += static_cast<char>('0' + d);
            }
            if (list_text(r, c, w) != expected) return false;
        }
    }
    return true;
}

// Needs at least 81 characters, digits only: a '.' would wrap to 254 rather than mean empty. Index
// 40 goes to row 4, column 4.
void set_grid(std::string_view digits81, std::uint8_t w) {
    for (std::uint8_t i = 0; i < 81; ++i) {
        slot[w].grid[i / 9][i % 9] = static_cast<std::uint8_t>(digits81[i] - '0');
    }
}

std::string grid_text(std::uint8_t w) {
    std::string s;
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) s += static_cast<char>('0' + slot[w].grid[r][c]);
    }
    return s;
}

void load_puzzle(std::string_view digits81, std::uint8_t w) {
    blank_slot(w);
    // The whole grid goes in before any marks are set, because each empty cell reads its peers
    // from it.
    set_grid(digits81, w);
    std::uint8_t empty = 0;
    for (std::uint8_t r = 0; r < 9; ++r) {
        for (std::uint8_t c = 0; c < 9; ++c) {
            if (slot[w].grid[r][c] != 0) continue;
            ++empty;
            // One index walks the row, the column and the box together: for cell (4,7), l = 5
            // reads (4,5), (5,7) and (4,8). The cell meets itself too, but it is empty and so bans
            // nothing.
            for (std::uint8_t l = 0; l < 9; ++l) {
                const std::uint8_t peers[3] = {
                    slot[w].grid[r][l], slot[w].grid[l][c],
                    slot[w].grid[r / 3 * 3 + l / 3][c / 3 * 3 + l % 3]};
                for (std::uint8_t d : peers) {
                    if (d != 0) slot[w].ban[r][c][d - 1] = 1;
                }
            }
            rebuild_candidates(r, c, w);
        }
    }
    slot[w].remaining = empty;
}

void check_row_cases(void (*member)(std::uint8_t), std::initializer_list<unit_case> cases) {
    for (const unit_case& k : cases) {
        SCOPED_TRACE(k.name);
        fixture::blank_slot();
        fixture::set_unit(unit_kind::row, 3, k.before);
        // Taken after the setup and before the call, so that the differences found are those made
        // by member.
        worker_slot before;
        std::memcpy(&before, &slot[tw], sizeof before);
        member(tw);
        EXPECT_EQ(unit_text(unit_kind::row, 3), k.after);
        EXPECT_EQ(fixture::changed_outside(before, unit_kind::row, 3), "");
        EXPECT_EQ(slot[tw].outcome, 0);
        // Still 81 even when the row has "=5" tokens, since set_cell does not count them; a lower
        // value means that member placed a digit.
        EXPECT_EQ(slot[tw].remaining, 81);
    }
}

}  // namespace fixture
