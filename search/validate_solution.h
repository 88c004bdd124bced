#pragma once

#include <cstdint>

// True when every row, column and box of worker w's grid holds each digit 1..9 exactly
// once. Only reads the grid.
bool validate_solution(std::uint8_t w);
