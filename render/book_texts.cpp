/*
 * Holds the book's fixed wording as one compile-time table per language and turns its templates
 * into finished text. A caller picks a table by language, takes a template from it and has the
 * {name} placeholders replaced with its own values, so word order and punctuation belong to the
 * table and not to the calling code. Difficulty words take a separate path, because a table may
 * leave them null and use the shared names instead. The tables are constant, so calls may come in
 * any order.
 */
#include "render/book_texts.h"

#include "text/text.h"

namespace {

// The null level words make level_word fall back to difficulty_name. Placeholder names must match
// the keys passed to fill_text exactly, or they are printed with their braces; a translation may
// reorder them freely.
constexpr book_texts english{
    .code = "en",
    .title_line_one = "1 puzzle · solutions from page {page}",
    .title_line_many = "{count} puzzles · solutions from page {page}",
    .how_to_play = "How to play",
    .rules = {"Fill in the empty cells so that every row, every column and every 3 × 3 box holds each digit "
              "from 1 to 9 exactly once. The digits already printed are given and stay as they are.",
              "Each puzzle has exactly one solution, and you can reach it by reasoning alone: there is never "
              "any need to guess.",
              "Under each puzzle are its number and how hard it is. The word says which ways of reasoning "
              "you will need:"},
    .level_words = {nullptr, nullptr, nullptr, nullptr, nullptr},
    .level_explanations =
        {"Singles are enough: a cell where only one digit still fits, or a digit that fits in only one cell of a "
         "row, column or box.",
         "Also pairs: two cells of a row, column or box that can only take the same two digits, which then fit "
         "nowhere else there.",
         "Also triples: three cells of a row, column or box that between them can only take the same three "
         "digits, which then fit nowhere else there.",
         "Also an X-wing: a digit that fits in just two cells of each of two rows, in the same two columns, so it "
         "fits nowhere else in those columns (or the same with rows and columns swapped).",
         "Still exactly one solution, but it takes reasoning beyond all of the above."},
    .solutions_from = "The solutions are at the back of the book, from page {page}.",
    .caption = "{number} · {level}",
    .seed_id = "seed {seed} · stream {stream}",
    .line_id = "{file}:{line}",
    .standard_input = "standard input",
    .solutions = "Solutions",
    .index = "Index",
    .index_columns = {"No.", "Difficulty", "Score", "Record"},
    .cells_left = "{left} cells left",
};

// Japanese: the words a puzzle magazine uses, the digits as Arabic figures.
constexpr book_texts japanese{
    .code = "ja",
    .title_line_one = "全1問・解答は{page}ページから",
    .title_line_many = "全{count}問・解答は{page}ページから",
    .how_to_play = "遊び方",
    .rules = {"空いているマスに数字を入れて、どの行（横の並び）にも、どの列（縦の並び）にも、どの3×3のブロックにも"
              "1から9までの数字が1つずつ入るようにします。はじめから印刷されている数字はヒントで、変えることはできません。",
              "どのパズルも答えはただ1つで、推理だけでたどり着けます。当てずっぽうで数字を入れる必要はありません。",
              "各パズルの下には番号と難しさが書いてあります。難しさの言葉は、必要になる推理の方法を表します。"},
    .level_words = {"初級", "中級", "上級", "最上級", "超難問"},
    .level_explanations =
        {"シングルだけで解けます。入る数字が1つしかないマスや、行・列・ブロックの中で入るマスが1つしかない数字を"
         "見つけていきます。",
         "ペアも使います。行・列・ブロックの中で、同じ2つの数字しか入らない2つのマスがあれば、その2つの数字は"
         "そこのほかのマスには入りません。",
         "トリプルも使います。行・列・ブロックの中で、3つのマスに合わせて同じ3つの数字しか入らなければ、"
         "その3つの数字はそこのほかのマスには入りません。",
         "Xウィングも使います。ある数字が2つの行のどちらでも同じ2つの列のマスにしか入らないとき、その数字は"
         "その2つの列のほかのマスには入りません（行と列を入れ替えても同じです）。",
         "答えはやはり1つですが、ここまでのどの方法よりも進んだ推理が必要です。"},
    .solutions_from = "解答は巻末の{page}ページからです。",
    .caption = "{number}・{level}",
    .seed_id = "シード {seed}・ストリーム {stream}",
    .line_id = "{file} {line}行目",
    .standard_input = "標準入力",
    .solutions = "解答",
    .index = "索引",
    .index_columns = {"番号", "難しさ", "スコア", "出典"},
    .cells_left = "残り{left}マス",
};

}  // namespace

const book_texts& texts_of(book_language language) {
    // Every value other than ja gets English, so a new language needs its own branch here as well
    // as a table.
    return language == book_language::ja ? japanese : english;
}

// Works in one pass from left to right and never rescans what it inserted: "{file}:{line}" with
// file "a{line}.txt" and line "12" gives "a{line}.txt:12". If a key is listed twice, the first one
// wins.
std::string fill_text(std::string_view text, std::initializer_list<std::pair<const char*, std::string>> values) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        // Without a complete pair of braces ahead, the rest, a lone "{" included, is left to the
        // final append.
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        // The name without its braces: in "{count} puzzles", open is 0 and close is 6, so 5
        // characters from position 1.
        const std::string_view name = text.substr(open + 1, close - open - 1);
        bool found = false;
        for (const auto& [key, value] : values) {
            if (name == key) {
                out += value;
                found = true;
                break;
            }
        }
        // An unknown name stays in the text, braces included, so a mismatched key shows up on the
        // page.
        if (!found) out.append(text.substr(open, close - open + 1));
        at = close + 1;
    }
    // When the text ends with a placeholder, at equals its size and this adds nothing.
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

const char* level_word(const book_texts& texts, rating_level level) {
    const auto i = static_cast<std::size_t>(level);
    // The range test comes first, so a level outside the table is never used as an index and goes
    // to difficulty_name.
    if (i < static_cast<std::size_t>(level_count) && texts.level_words[i] != nullptr) return texts.level_words[i];
    return difficulty_name(level);
}

// On an unknown name, out keeps its former value.
bool parse_book_language(std::string_view name, book_language& out) {
    // The position in this list is cast straight to book_language, so the order must follow the
    // enum's values.
    static const char* const names[] = {"en", "ja"};
    const int i = find_name(name, names);
    if (i < 0) return false;
    out = static_cast<book_language>(i);
    return true;
}
