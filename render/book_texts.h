// Every fixed text of a printed book, one table a language. The renderer takes its words
// from here and nowhere else, so a language is added by adding a table.
//
// A text with a value in it names the place as {name}; fill_text puts the values in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "judges/techniques.h"

enum class book_language : std::uint8_t { en, ja };

// The levels of the human technique ladder (judges/techniques.h), easy to needs guessing.
inline constexpr int level_count = static_cast<int>(ladder_level::guessing) + 1;

// The web page's own words (render/book_page.*): its buttons, labels and messages. The markup
// names a text as @name@ and the script as T.name, both by the field's name
// (render/book_html.cpp lists them); a text with values names them as {name}.
struct book_page_texts {
    // Standing in the markup.
    const char* default_title;  // the page's title when the book has none
    const char* nav_label;      // the row of buttons that go from puzzle to puzzle
    const char* previous;
    const char* next;
    const char* all_puzzles;  // the link to the index, and its heading
    const char* paused_cover;  // over the grid while paused
    const char* time_label;
    const char* pause;
    const char* resume;
    const char* pad_label;
    const char* tools_label;
    const char* options_label;
    const char* pencil;
    const char* undo;
    const char* redo;
    const char* check;
    const char* hint;
    const char* restart;
    const char* fill_marks;
    const char* clear_marks;
    const char* digit_first;
    const char* instant_check;
    const char* dark;
    const char* keys;  // what the keys do
    const char* column_puzzle;  // the index's columns
    const char* column_level;
    const char* column_symmetry;
    const char* column_progress;
    const char* details;      // the disclosure that holds where a puzzle came from
    const char* symmetry_line;  // {symmetry}
    const char* record_line;    // {record}
    const char* no_script;
    // Written by the script.
    const char* puzzle_name;  // {number}, {level}
    const char* puzzle_link;  // {number}
    const char* position;     // {at}, {count}
    const char* page_title;   // {puzzle}, {title}
    const char* list_comma;   // between the items of a list but the last two
    const char* list_and;     // between the last two
    const char* label_join;   // between the parts of a cell's label
    const char* cell_place;   // {row}, {column}
    const char* cell_given;   // {digit}
    const char* cell_marks;   // {digits}
    const char* cell_empty;
    const char* cell_wrong;
    const char* cell_clash;
    const char* key_digit;  // a pad key: {digit}, {left} still to place
    const char* key_clear;
    const char* solved_play;
    const char* paused_play;
    const char* solved_done;  // {time}
    const char* solved_in;    // {time}
    const char* given_fixed;  // {cell}
    const char* clear_first;  // {cell}
    const char* no_wrong_one;
    const char* no_wrong_many;  // {left}
    const char* wrong_one;      // {cells}
    const char* wrong_many;     // {count}, {cells}
    const char* hint_wrong;     // {cell}, {digit}
    const char* hint_more_one;
    const char* hint_more_many;  // {count}
    const char* no_step_left;
    const char* paused;
    const char* restart_ask;  // {number}
    const char* restarted;
    const char* pencil_on;
    const char* pencil_off;
    const char* progress_solved;  // {time}
    const char* progress_started;
    const char* print_puzzle;  // a printed grid's label
    const char* print_solution;
    const char* mistakes;   // {count}
    const char* wrong_now;  // {cell}, {digit}
    const char* instant_on;
    const char* instant_off;
    const char* marks_filled;
    const char* marks_cleared;
    const char* no_marks;
    const char* digit_first_on;
    const char* digit_first_off;
    const char* digit_chosen;  // {digit}
    const char* choose_digit;
};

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
    // A layout's symmetry (puzzle.h's layout kinds in order), then none.
    const char* symmetry[5];
    book_page_texts page;
};

// A page text's name, as the markup (@name@) and the script (T.name) give it, and its field.
struct page_text_name {
    std::string_view name;
    const char* book_page_texts::*text;
};

// Every field of book_page_texts, in the order they are declared.
std::span<const page_text_name> page_text_names();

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
