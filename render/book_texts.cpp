#include "render/book_texts.h"

#include "text/text.h"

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

bool parse_book_language(std::string_view name, book_language& out) {
    static const char* const names[] = {"en", "ja"};
    const int i = find_name(name, names);
    if (i < 0) return false;
    out = static_cast<book_language>(i);
    return true;
}
