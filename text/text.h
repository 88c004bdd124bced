// The text layer: the few things every reader, writer and command needs about bytes and
// words, each written once.
//
//   read_bounded    a whole file, or standard input, read up to a limit;
//   escape_bytes    bytes as one printable line, for messages;
//   parse_decimal   a decimal integer in a range;
//   find_name       an enum's value from its name, case-blind;
//   csv and JSON    the fields of a csv line, and a field or string written for either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reads a file ("-" is standard input) into `bytes`, at most limit + 1 bytes, so that a
// caller can tell one that just fits from one that is too large without reading an endless
// source (a device, a FIFO) to its end. A folder is refused by the read itself (EISDIR).
// Returns 0, or the errno of the open or read that failed (`bytes` then holds what was read
// before it).
int read_bounded(const std::string& path, std::size_t limit, std::string& bytes);

// A puzzle typed on the command line in place of a file name: 81 cells, digits 1-9 and
// . or 0 for an empty cell, spaces allowed between them (the argument quoted). `cells` gets
// the 81 cells without the spaces. Only a name that is no file is taken so (the caller checks).
bool is_puzzle_argument(std::string_view argument, std::string& cells);

// From now on, opening `argument` as an input (open_input, read_bounded) reads `bytes`
// instead of a file of that name; the name stays the input's name in every message.
void take_argument_as_input(const std::string& argument, std::string bytes);

// A descriptor to read the input `path` from: a puzzle taken by take_argument_as_input (a
// fresh in-memory file holding its bytes), or the file opened for reading. -1 with errno
// when it cannot be opened. The caller closes it.
int open_input(const std::string& path);

// Bytes as they can be shown on a terminal in one line: printable ASCII as it is, the
// backslash doubled, everything else as \r, \t or \xhh; cut after `limit` input bytes with
// "...".
std::string escape_bytes(std::string_view bytes, std::size_t limit = 40);

// Items as a sentence lists them: "a", "a and b", "a, b and c".
std::string word_list(const std::vector<std::string>& items);

// A count with its noun as a sentence says it: "1 puzzle", "2 puzzles", "0 puzzles".
std::string counted(long long n, std::string_view one, std::string_view many);

// How strict parse_decimal is about the form of the number.
enum class decimal_form {
    as_written,  // as a program writes it: no leading zero ("-0" neither)
    as_typed,    // as a person may type it: leading zeros allowed
};

// A decimal integer: an optional '-', then digits only (no blanks, no '+'), within
// [lo, hi]. False for anything else, an overflow included.
bool parse_decimal(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                   decimal_form form = decimal_form::as_written);

// The index of `text` in `names`, compared case-blind (ASCII), or -1. The names of an
// enum's values in value order make this its name-to-value reader.
int find_name(std::string_view text, std::span<const char* const> names);

// The names of an enum whose values run from 0 to N - 1, in value order: one table gives
// both directions, so that a name is written and read back the same way everywhere.
template <typename E, std::size_t N>
struct enum_names {
    const char* names[N];

    // The value's name; "?" for a value past the table.
    const char* name(E value) const {
        const auto i = static_cast<std::size_t>(value);
        return i < N ? names[i] : "?";
    }

    // The value named by `text`, case-blind; false for any other text.
    bool parse(std::string_view text, E& out) const {
        const int i = find_name(text, names);
        if (i < 0) return false;
        out = static_cast<E>(i);
        return true;
    }
};

// ===== csv and JSON =====

// The fields of a csv line split at every comma. Quoted fields are not taken apart: the
// readers refuse a line that has them, since no writer here makes one for a value it reads.
std::vector<std::string_view> split_csv_fields(std::string_view line);

// A csv field, quoted when it holds a comma, a quote or a line end.
std::string csv_field(std::string_view text);

// A JSON string with its quotes; bytes from 0x80 up pass as they are.
std::string json_string(std::string_view text);
