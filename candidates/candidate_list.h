// Bit-level helpers for a cell's candidate record. A digit set is a 9-bit mask, bit d-1
// for digit d.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "state/shared_state.h"

// Mask of the digits whose ban mark is 0. Marks are 0 or 1 bytes; the multiply gathers the
// low bit of each of the first eight bytes into one byte (no carries can reach it).
inline std::uint16_t allowed_digits(const std::uint8_t* marks) {
    std::uint64_t first8;
    std::memcpy(&first8, marks, 8);
    const auto banned = static_cast<std::uint16_t>(((first8 * 0x0102040810204080ull) >> 56) |
                                                   (static_cast<std::uint64_t>(marks[8]) << 8));
    return static_cast<std::uint16_t>(~banned & 0x1FF);
}

namespace candidate_list_detail {

// For every digit mask, its first eight digits in increasing order packed into bytes.
constexpr std::array<std::uint64_t, 512> make_ascending_digits() {
    std::array<std::uint64_t, 512> table{};
    for (unsigned m = 0; m < 512; ++m) {
        unsigned n = 0;
        for (unsigned d = 0; d < 9 && n < 8; ++d) {
            if (m >> d & 1) table[m] |= static_cast<std::uint64_t>(d + 1) << (8 * n++);
        }
    }
    return table;
}
inline constexpr std::array<std::uint64_t, 512> ascending_digits = make_ascending_digits();

// Bytes of a list's first eight entries that a list of n digits writes.
constexpr std::array<std::uint64_t, 10> make_written_bytes() {
    std::array<std::uint64_t, 10> table{};
    for (unsigned n = 0; n < 10; ++n) table[n] = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
    return table;
}
inline constexpr std::array<std::uint64_t, 10> written_bytes = make_written_bytes();

}  // namespace candidate_list_detail

// Writes the digits of `mask` in increasing order to list[0..n-1] (n = popcount) and
// returns n. Entries from n on keep their values: the first eight entries are blended, so
// the store never changes a byte it must keep.
inline std::uint8_t write_list(std::uint8_t* list, std::uint16_t mask) {
    using namespace candidate_list_detail;
    const auto n = static_cast<std::uint8_t>(std::popcount(mask));
    const std::uint64_t keep_new = written_bytes[n];
    std::uint64_t old;
    std::memcpy(&old, list, 8);
    const std::uint64_t blended = (ascending_digits[mask] & keep_new) | (old & ~keep_new);
    std::memcpy(list, &blended, 8);
    if (n == 9) list[8] = 9;
    return n;
}

// Recomputes the list and count of a cell of slot s from its ban marks and returns the new
// list as a mask.
inline std::uint16_t rebuild_cell(worker_slot& s, std::uint8_t cell) {
    const std::uint16_t allowed = allowed_digits(marks_at(s, cell));
    count_at(s, cell) = write_list(list_at(s, cell), allowed);
    return allowed;
}
