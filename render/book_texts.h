// Every fixed text of a printed book, one table a language. The renderer takes its words
// from here and nowhere else, so a language is added by adding a table.
//
// A text with a value in it names the place as {name}; fill_text puts the values in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "judges/techniques.h"

enum class book_language : std::uint8_t { en, ja };

// The levels of the human technique ladder (judges/techniques.h), easy to needs guessing.
inline constexpr int level_count = static_cast<int>(ladder_level::guessing) + 1;

struct book_texts {
    const char* code;  // the language as Pango and --lang name it: "en", "ja"
    // The line under the title: {count} the puzzles (in its form for one, or for several),
    // {page} where the solutions start.
    const char* title_line_one;
    const char* title_line_many;
    const char* how_to_play;
    const char* rules[3];  // the rules, one solution without guessing, what the caption says
    // The difficulty words as captions and the rules name them (nullptr: the ladder's own
    // words, judges/techniques.h), and what each asks of the solver, in the order of the levels.
    const char* level_words[level_count];
    const char* level_explanations[level_count];
    const char* solutions_from;  // the rules page's last line, {page}
    const char* caption;         // under a puzzle or solution: {number}, {level}
    const char* seed_id;         // a generated puzzle's record: {seed}, {stream}
    const char* line_id;         // a puzzle of any other input: {file}, {line}
    const char* standard_input;  // the {file} of a puzzle read from standard input
    const char* solutions;       // the solution pages' heading
    const char* index;           // the index pages' heading
    const char* index_columns[4];  // the web page's index: number, difficulty, scale, record
    const char* page_columns[4];   // the PDF's index: number, level, the puzzle's page, its solution's
    // The index's scale for a puzzle that needs guessing, which has none: how far the ladder
    // got, {left} the cells it left empty.
    const char* cells_left;
};

// The table of `language`.
const book_texts& texts_of(book_language language);

// `text` with each {name} replaced by its value; a name without a value stays as it is.
std::string fill_text(std::string_view text, std::initializer_list<std::pair<const char*, std::string>> values);

// The difficulty word of `level` in the table's language.
const char* level_word(const book_texts& texts, ladder_level level);

// Where a line of `text` (UTF-8) may not break by the rules of Japanese typesetting: the
// byte offsets between two characters that stay on one line, in increasing order. Japanese
// is written without spaces; its phrases are kept whole, a run of Japanese breaking only
// where kana follow a word as its ending or particle and a new word starts. And no line
// starts with a small kana, ー, 々 or closing punctuation, nor ends with an opening bracket.
// Text without Japanese has none.
std::vector<std::size_t> japanese_joins(std::string_view text);

// `text` with U+2060 WORD JOINER at each of its japanese_joins: for a browser, which
// breaks Japanese between any two characters.
std::string with_word_joiners(std::string_view text);

// The language named by `name` ("en" or "ja", case-blind); false for any other.
bool parse_book_language(std::string_view name, book_language& out);
