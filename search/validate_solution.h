// The validator the search applies to its winner (valid_solution, for a grid given as a
// value, is on the face, search/engine.h).
#pragma once

#include <cstdint>

// True when every row, column and box of worker w's grid holds each digit 1..9 exactly
// once. Only reads the grid.
bool validate_solution(std::uint8_t w);

// The same for a grid that lives outside the slots.
bool valid_grid(const std::uint8_t (&grid)[9][9]);
