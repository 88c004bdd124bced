// Bit steps that the solve check and the judges use over and over, on the 9-bit masks of
// digits or unit positions and the 27-bit band words of the boards. Its own room, beneath
// both: the judges stand apart from the engine and share only this with it.
//
//   x                  0b0110'1000
//   without_lowest(x)  0b0110'0000   the lowest set bit cleared (the next step of a walk
//                                    over the set bits, lowest first)
//   from_bit(x, 5)     0b0110'0000   the bits of x at position 5 and above (a walk that
//                                    restarts at position 5)
//   highest_index(x)   6             the position of the highest set bit (x != 0)
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>

namespace bits {

template <std::unsigned_integral T>
constexpr T without_lowest(T x) { return static_cast<T>(x & (x - 1)); }

template <std::unsigned_integral T>
constexpr T from_bit(T x, unsigned position) { return static_cast<T>(x & ~((T{1} << position) - 1)); }

template <std::unsigned_integral T>
constexpr unsigned highest_index(T x) { return static_cast<unsigned>(std::bit_width(x)) - 1; }

// For each 9-bit set, the positions of its bits in increasing order (the entries past its
// size are 0): positions[0b1'0010'0100] is {2, 5, 8, 0, ...}, so entry k is the position of
// rank k.
constexpr std::array<std::array<std::uint8_t, 9>, 512> make_positions() {
    std::array<std::array<std::uint8_t, 9>, 512> table{};
    for (unsigned m = 0; m < 512; ++m) {
        unsigned k = 0;
        for (std::uint8_t p = 0; p < 9; ++p) {
            if (m >> p & 1) table[m][k++] = p;
        }
    }
    return table;
}
inline constexpr std::array<std::array<std::uint8_t, 9>, 512> positions = make_positions();

}  // namespace bits
