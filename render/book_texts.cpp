#include "render/book_texts.h"

#include "text/text.h"

#include <algorithm>
#include <iterator>

namespace {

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
    .level_words = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    .level_explanations =
        {"Singles are enough: a cell where only one digit still fits, or a digit that fits in only one cell of a "
         "row, column or box.",
         "Also locked candidates, pairs and triples: a digit whose places in a box all lie in one row or column "
         "(or whose places in a line all lie in one box) fits nowhere else along it; two or three cells of a row, "
         "column or box that between them take only as many digits leave those digits to themselves.",
         "Also fish and short patterns: an X-wing or swordfish (a digit confined to the same columns in two or "
         "three rows), the skyscraper, the kite, XY- and W-wings and the unique rectangle.",
         "Also long patterns: chains of linked cells, jellyfish, finned fish and almost locked sets.",
         "Also forcing chains: following where each choice in a cell leads until every choice agrees.",
         "Still exactly one solution, but it takes reasoning beyond all of the above."},
    .solutions_from = "The solutions are at the back of the book, from page {page}.",
    .caption = "{number} · {level}",
    .seed_id = "seed {seed} · stream {stream}",
    .line_id = "{file}:{line}",
    .standard_input = "standard input",
    .solutions = "Solutions",
    .index = "Index",
    .index_columns = {"No.", "Difficulty", "Scale", "Record"},
    .page_columns = {"No.", "Level", "Puzzle page", "Solution page"},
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
    .level_words = {"初級", "中級", "上級", "最上級", "超難問", "試行錯誤"},
    .level_explanations =
        {"シングルだけで解けます。入る数字が1つしかないマスや、行・列・ブロックの中で入るマスが1つしかない数字を"
         "見つけていきます。",
         "ロックされた候補、ペアとトリプルも使います。ブロックの中である数字の入るマスが1つの行か列に並べば、"
         "その行か列のほかのマスにはその数字は入りません。行・列・ブロックの中で、2つか3つのマスに合わせて同じ数だけの"
         "数字しか入らなければ、それらの数字はそこのほかのマスには入りません。",
         "Xウィングやソードフィッシュ、スカイスクレイパー、XYウィング、ユニークレクタングルなどの短い型も使います。",
         "つながったマスの長いチェーン、ジェリーフィッシュ、フィン付きの型なども使います。",
         "フォーシングチェーンも使います。あるマスの候補それぞれから先をたどり、どの候補でも同じになる結論を見つけます。",
         "答えはやはり1つですが、ここまでのどの方法よりも進んだ推理が必要です。"},
    .solutions_from = "解答は巻末の{page}ページからです。",
    .caption = "{number}・{level}",
    .seed_id = "シード {seed}・ストリーム {stream}",
    .line_id = "{file} {line}行目",
    .standard_input = "標準入力",
    .solutions = "解答",
    .index = "索引",
    .index_columns = {"番号", "難しさ", "尺度", "出典"},
    .page_columns = {"番号", "難しさ", "問題ページ", "解答ページ"},
    .cells_left = "残り{left}マス",
};

}  // namespace

const book_texts& texts_of(book_language language) {
    return language == book_language::ja ? japanese : english;
}

std::string fill_text(std::string_view text, std::initializer_list<std::pair<const char*, std::string>> values) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        bool found = false;
        for (const auto& [key, value] : values) {
            if (name == key) {
                out += value;
                found = true;
                break;
            }
        }
        if (!found) out.append(text.substr(open, close - open + 1));
        at = close + 1;
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

const char* level_word(const book_texts& texts, ladder_level level) {
    const auto i = static_cast<std::size_t>(level);
    if (i < static_cast<std::size_t>(level_count) && texts.level_words[i] != nullptr) return texts.level_words[i];
    return ladder_level_word(level);
}

namespace {

// The character at `at` and its length in bytes; a byte that starts no valid character is
// read as itself, one byte long.
char32_t read_char(std::string_view text, std::size_t at, std::size_t& length) {
    const auto b = static_cast<unsigned char>(text[at]);
    length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (at + length > text.size()) length = 1;
    if (length == 1) return b;
    char32_t ch = b & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) ch = (ch << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return ch;
}

// What kind of character each one is: kanji (with 々), katakana (with ー), hiragana, or other.
enum class script_kind { kanji, katakana, hiragana, other };

script_kind kind_of(char32_t ch) {
    if (ch >= 0x3041 && ch <= 0x309F) return script_kind::hiragana;
    if ((ch >= 0x30A0 && ch <= 0x30FF) || (ch >= 0x31F0 && ch <= 0x31FF) || ch == 0xFF70) return script_kind::katakana;
    if ((ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0x3400 && ch <= 0x4DBF) || ch == 0x3005) return script_kind::kanji;
    return script_kind::other;
}

// Characters no line may start with (small kana, the prolonged sound mark, iteration marks,
// closing punctuation and brackets) and those no line may end with (opening brackets).
bool no_line_start(char32_t ch) {
    static constexpr char32_t marks[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
                                         0x308E, 0x3095, 0x3096, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
                                         0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FC, 0x3001, 0x3002,
                                         0x30FB, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019,
                                         0x301F, 0x3005, 0x309D, 0x309E, 0x30FD, 0x30FE, 0xFF09, 0xFF0C, 0xFF0E,
                                         0xFF1A, 0xFF1B, 0xFF01, 0xFF1F, 0xFF5D, 0xFF60, 0xFF70};
    return (ch >= 0x31F0 && ch <= 0x31FF) || std::find(std::begin(marks), std::end(marks), ch) != std::end(marks);
}

bool no_line_end(char32_t ch) {
    static constexpr char32_t opening[] = {0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016,
                                           0x3018, 0x301D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F};
    return std::find(std::begin(opening), std::end(opening), ch) != std::end(opening);
}

}  // namespace

std::vector<std::size_t> japanese_joins(std::string_view text) {
    std::vector<std::size_t> joins;
    // Characters read from the start; a join is noted between each pair that stays together.
    script_kind before = script_kind::other;
    char32_t last = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t ch = read_char(text, at, length);
        const script_kind k = kind_of(ch);
        if (at > 0) {
            // Inside a phrase: Japanese after Japanese, except a word after kana.
            const bool phrase = k != script_kind::other && before != script_kind::other &&
                                !(before == script_kind::hiragana && k != script_kind::hiragana);
            if (phrase || no_line_start(ch) || no_line_end(last)) joins.push_back(at);
        }
        before = k;
        last = ch;
    }
    return joins;
}

std::string with_word_joiners(std::string_view text) {
    std::string out;
    std::size_t from = 0;
    for (const std::size_t at : japanese_joins(text)) {
        out.append(text.substr(from, at - from));
        out += "\u2060";
        from = at;
    }
    out.append(text.substr(from));
    return out;
}

bool parse_book_language(std::string_view name, book_language& out) {
    static const char* const names[] = {"en", "ja"};
    const int i = find_name(name, names);
    if (i < 0) return false;
    out = static_cast<book_language>(i);
    return true;
}
