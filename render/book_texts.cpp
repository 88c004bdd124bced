/*
 * Holds the words of a printed book in two constant tables, English and Japanese, with the helpers
 * that turn a table entry into finished text. A caller can turn a language name into the enum with
 * parse_book_language, get its table from texts_of, and pass an entry with places such as {page}
 * to fill_text along with the values. Difficulty words go through level_word, because a table may
 * leave them null. Line breaking is a separate path: with_word_joiners builds on japanese_joins,
 * which decodes UTF-8 one character at a time and sorts each by script. The tables never change,
 * and each call builds its own string or vector.
 */
#include "render/book_texts.h"

#include "text/text.h"

#include <algorithm>
#include <iterator>

namespace {

// Designated initializers must follow the order of the fields in the header, and a field left out
// would compile as a null pointer. The names in braces are matched exactly by fill_text, so a
// misspelt one would be printed with its braces. The level words are null here, which makes
// level_word use the ladder's own words. Forms ending in _one spell the number out and so carry no
// {count} or {left}; the two hint_more texts start with a space because they are worded to follow
// another sentence.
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
    .symmetry = {"left-right mirror", "top-bottom mirror", "half turn", "both mirrors", "not symmetric"},
    .page =
        {
            .default_title = "Puzzles",
            .nav_label = "Puzzles",
            .previous = "← Previous",
            .next = "Next →",
            .all_puzzles = "All puzzles",
            .paused_cover = "Paused",
            .time_label = "Time",
            .pause = "Pause",
            .resume = "Resume",
            .pad_label = "Digit pad",
            .tools_label = "Tools",
            .options_label = "Options",
            .pencil = "Pencil",
            .undo = "Undo",
            .redo = "Redo",
            .check = "Check",
            .hint = "Hint",
            .restart = "Restart",
            .fill_marks = "Fill in pencil marks",
            .clear_marks = "Clear pencil marks",
            .digit_first = "Digit first",
            .instant_check = "Check as I go",
            .dark = "Dark",
            .keys = "Keys: arrows move, 1–9 enter a digit, Backspace, Delete or 0 clear it, P switches pencil "
                    "marks on and off, Ctrl+Z undoes and Ctrl+Y redoes. Digit first: 1–9 choose the digit, and "
                    "Enter or Space puts it in the cell.",
            .column_puzzle = "Puzzle",
            .column_level = "Difficulty",
            .column_symmetry = "Symmetry",
            .column_progress = "Progress",
            .details = "Details",
            .symmetry_line = "Symmetry: {symmetry}",
            .record_line = "Record: {record}",
            .no_script = "This book is played with JavaScript, which this browser has turned off.",
            .puzzle_name = "Puzzle {number} · {level}",
            .puzzle_link = "Puzzle {number}",
            .position = "{at} of {count}",
            .page_title = "{puzzle} · {title}",
            .list_comma = ", ",
            .list_and = " and ",
            .label_join = ", ",
            .cell_place = "row {row}, column {column}",
            .cell_given = "given {digit}",
            .cell_marks = "pencil marks {digits}",
            .cell_empty = "empty",
            .cell_wrong = "wrong",
            .cell_clash = "clashes",
            .key_digit = "digit {digit}, {left} left",
            .key_clear = "clear the cell",
            .solved_play = "This puzzle is solved. Restart it to play it again.",
            .paused_play = "The game is paused.",
            .solved_done = "Solved in {time}. Well done!",
            .solved_in = "Solved in {time}.",
            .given_fixed = "{cell} is given and cannot change.",
            .clear_first = "Clear {cell} before giving it pencil marks.",
            .no_wrong_one = "No wrong digits. 1 cell to go.",
            .no_wrong_many = "No wrong digits. {left} cells to go.",
            .wrong_one = "1 wrong digit: {cells}.",
            .wrong_many = "{count} wrong digits: {cells}.",
            .hint_wrong = "{cell} holds {digit}, which is wrong: clear it first.",
            .hint_more_one = " 1 more wrong digit after it.",
            .hint_more_many = " {count} more wrong digits after it.",
            .no_step_left = "No step of the ladder is left: the empty cells need reasoning beyond its techniques.",
            .paused = "Paused.",
            .restart_ask = "Restart puzzle {number}? Its digits, pencil marks and time are cleared.",
            .restarted = "Restarted.",
            .pencil_on = "Pencil marks on: digits toggle marks.",
            .pencil_off = "Pencil marks off: digits fill cells.",
            .progress_solved = "solved in {time}",
            .progress_started = "started",
            .print_puzzle = "puzzle",
            .print_solution = "solution",
            .mistakes = "Mistakes: {count}",
            .wrong_now = "{cell} = {digit} is wrong.",
            .instant_on = "Each digit is checked as you enter it.",
            .instant_off = "Digits are checked only when you ask.",
            .marks_filled = "Pencil marks filled in: each empty cell has every digit it can still take.",
            .marks_cleared = "Pencil marks cleared.",
            .no_marks = "There are no pencil marks to clear.",
            .digit_first_on = "Digit first: choose a digit, then tap cells.",
            .digit_first_off = "Cell first: choose a cell, then a digit.",
            .digit_chosen = "Digit {digit}: tap cells to place it.",
            .choose_digit = "Choose a digit first.",
        },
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
    .symmetry = {"左右対称", "上下対称", "点対称", "上下左右対称", "対称なし"},
    .page =
        {
            .default_title = "パズル",
            .nav_label = "問題の移動",
            .previous = "← 前の問題",
            .next = "次の問題 →",
            .all_puzzles = "問題一覧",
            .paused_cover = "一時停止中",
            .time_label = "経過時間",
            .pause = "一時停止",
            .resume = "再開",
            .pad_label = "数字",
            .tools_label = "操作",
            .options_label = "設定",
            .pencil = "メモ",
            .undo = "戻す",
            .redo = "やり直し",
            .check = "チェック",
            .hint = "ヒント",
            .restart = "最初から",
            .fill_marks = "メモをすべて入れる",
            .clear_marks = "メモをすべて消す",
            .digit_first = "数字から選ぶ",
            .instant_check = "すぐにチェック",
            .dark = "ダーク",
            .keys = "キー操作：矢印キーでマスを移動し、1〜9で数字を入れ、Backspace・Delete・0で消します。Pでメモの"
                    "入力に切り替わり、Ctrl+Zで元に戻し、Ctrl+Yでやり直します。数字から選ぶときは1〜9で数字を選び、"
                    "EnterかSpaceでマスに入れます。",
            .column_puzzle = "問題",
            .column_level = "難しさ",
            .column_symmetry = "対称性",
            .column_progress = "進み具合",
            .details = "詳細",
            .symmetry_line = "対称性：{symmetry}",
            .record_line = "出典：{record}",
            .no_script = "この本で遊ぶには、ブラウザーのスクリプトを有効にしてください。",
            .puzzle_name = "問題{number}・{level}",
            .puzzle_link = "問題{number}",
            .position = "{at}／{count}",
            .page_title = "{puzzle}・{title}",
            .list_comma = "、",
            .list_and = "、",
            .label_join = "、",
            .cell_place = "{row}行{column}列",
            .cell_given = "固定の数字{digit}",
            .cell_marks = "メモ{digits}",
            .cell_empty = "空き",
            .cell_wrong = "誤り",
            .cell_clash = "重複",
            .key_digit = "数字{digit}、残り{left}",
            .key_clear = "マスを消す",
            .solved_play = "この問題は解けています。もう一度遊ぶには「最初から」を押してください。",
            .paused_play = "一時停止中です。",
            .solved_done = "{time}で解けました。おみごと！",
            .solved_in = "{time}で解けました。",
            .given_fixed = "{cell}は最初からある数字なので変えられません。",
            .clear_first = "{cell}にメモを入れるには、先に数字を消してください。",
            .no_wrong_one = "誤りはありません。残り1マスです。",
            .no_wrong_many = "誤りはありません。残り{left}マスです。",
            .wrong_one = "誤りが1つあります：{cells}。",
            .wrong_many = "誤りが{count}つあります：{cells}。",
            .hint_wrong = "{cell}の{digit}は誤りです。先に消してください。",
            .hint_more_one = "ほかにも誤りが1つあります。",
            .hint_more_many = "ほかにも誤りが{count}つあります。",
            .no_step_left = "これらの方法で進める手はもうありません。残りのマスにはさらに進んだ推理が必要です。",
            .paused = "一時停止しました。",
            .restart_ask = "問題{number}を最初からやり直しますか？入れた数字、メモ、時間が消えます。",
            .restarted = "最初からやり直しました。",
            .pencil_on = "メモの入力：数字を押すとメモを付けたり外したりします。",
            .pencil_off = "数字の入力：数字を押すとマスに入ります。",
            .progress_solved = "{time}で完了",
            .progress_started = "途中",
            .print_puzzle = "問題",
            .print_solution = "解答",
            .mistakes = "ミス：{count}",
            .wrong_now = "{cell}の{digit}は誤りです。",
            .instant_on = "入れた数字をすぐにチェックします。",
            .instant_off = "「チェック」を押したときだけ調べます。",
            .marks_filled = "空いているマスに、まだ入りうる数字をすべてメモしました。",
            .marks_cleared = "メモをすべて消しました。",
            .no_marks = "消すメモはありません。",
            .digit_first_on = "数字から選ぶ：数字を選んでから、マスをタップします。",
            .digit_first_off = "マスから選ぶ：マスを選んでから、数字を押します。",
            .digit_chosen = "{digit}を選びました。マスをタップすると入ります。",
            .choose_digit = "先に数字を選んでください。",
        },
};

}  // namespace

// Pairs each field's name with a pointer to member, so one list serves every language: for an
// entry e and a table t, the text is t.page.*e.text. A new field of book_page_texts needs a row
// here as well as a text in both tables, since the compiler does not notice a row that was
// forgotten.
std::span<const page_text_name> page_text_names() {
    // Static storage is what lets the returned span outlive the call; with an ordinary local array
    // it would point at dead memory.
    static constexpr page_text_name names[] = {
        {"default_title", &book_page_texts::default_title},
        {"nav_label", &book_page_texts::nav_label},
        {"previous", &book_page_texts::previous},
        {"next", &book_page_texts::next},
        {"all_puzzles", &book_page_texts::all_puzzles},
        {"paused_cover", &book_page_texts::paused_cover},
        {"time_label", &book_page_texts::time_label},
        {"pause", &book_page_texts::pause},
        {"resume", &book_page_texts::resume},
        {"pad_label", &book_page_texts::pad_label},
        {"tools_label", &book_page_texts::tools_label},
        {"options_label", &book_page_texts::options_label},
        {"pencil", &book_page_texts::pencil},
        {"undo", &book_page_texts::undo},
        {"redo", &book_page_texts::redo},
        {"check", &book_page_texts::check},
        {"hint", &book_page_texts::hint},
        {"restart", &book_page_texts::restart},
        {"fill_marks", &book_page_texts::fill_marks},
        {"clear_marks", &book_page_texts::clear_marks},
        {"digit_first", &book_page_texts::digit_first},
        {"instant_check", &book_page_texts::instant_check},
        {"dark", &book_page_texts::dark},
        {"keys", &book_page_texts::keys},
        {"column_puzzle", &book_page_texts::column_puzzle},
        {"column_level", &book_page_texts::column_level},
        {"column_symmetry", &book_page_texts::column_symmetry},
        {"column_progress", &book_page_texts::column_progress},
        {"details", &book_page_texts::details},
        {"symmetry_line", &book_page_texts::symmetry_line},
        {"record_line", &book_page_texts::record_line},
        {"no_script", &book_page_texts::no_script},
        {"puzzle_name", &book_page_texts::puzzle_name},
        {"puzzle_link", &book_page_texts::puzzle_link},
        {"position", &book_page_texts::position},
        {"page_title", &book_page_texts::page_title},
        {"list_comma", &book_page_texts::list_comma},
        {"list_and", &book_page_texts::list_and},
        {"label_join", &book_page_texts::label_join},
        {"cell_place", &book_page_texts::cell_place},
        {"cell_given", &book_page_texts::cell_given},
        {"cell_marks", &book_page_texts::cell_marks},
        {"cell_empty", &book_page_texts::cell_empty},
        {"cell_wrong", &book_page_texts::cell_wrong},
        {"cell_clash", &book_page_texts::cell_clash},
        {"key_digit", &book_page_texts::key_digit},
        {"key_clear", &book_page_texts::key_clear},
        {"solved_play", &book_page_texts::solved_play},
        {"paused_play", &book_page_texts::paused_play},
        {"solved_done", &book_page_texts::solved_done},
        {"solved_in", &book_page_texts::solved_in},
        {"given_fixed", &book_page_texts::given_fixed},
        {"clear_first", &book_page_texts::clear_first},
        {"no_wrong_one", &book_page_texts::no_wrong_one},
        {"no_wrong_many", &book_page_texts::no_wrong_many},
        {"wrong_one", &book_page_texts::wrong_one},
        {"wrong_many", &book_page_texts::wrong_many},
        {"hint_wrong", &book_page_texts::hint_wrong},
        {"hint_more_one", &book_page_texts::hint_more_one},
        {"hint_more_many", &book_page_texts::hint_more_many},
        {"no_step_left", &book_page_texts::no_step_left},
        {"paused", &book_page_texts::paused},
        {"restart_ask", &book_page_texts::restart_ask},
        {"restarted", &book_page_texts::restarted},
        {"pencil_on", &book_page_texts::pencil_on},
        {"pencil_off", &book_page_texts::pencil_off},
        {"progress_solved", &book_page_texts::progress_solved},
        {"progress_started", &book_page_texts::progress_started},
        {"print_puzzle", &book_page_texts::print_puzzle},
        {"print_solution", &book_page_texts::print_solution},
        {"mistakes", &book_page_texts::mistakes},
        {"wrong_now", &book_page_texts::wrong_now},
        {"instant_on", &book_page_texts::instant_on},
        {"instant_off", &book_page_texts::instant_off},
        {"marks_filled", &book_page_texts::marks_filled},
        {"marks_cleared", &book_page_texts::marks_cleared},
        {"no_marks", &book_page_texts::no_marks},
        {"digit_first_on", &book_page_texts::digit_first_on},
        {"digit_first_off", &book_page_texts::digit_first_off},
        {"digit_chosen", &book_page_texts::digit_chosen},
        {"choose_digit", &book_page_texts::choose_digit},
    };
    // The span takes its length from the array, so adding a row needs no count to be changed.
    return names;
}

// The reference is to a constant with static storage, so a caller may keep it, and the pointers in
// it, for the whole run.
const book_texts& texts_of(book_language language) {
    // Every value but ja gives English, so a third language needs its own branch here, besides its
    // table, its enum value and its name in parse_book_language.
    return language == book_language::ja ? japanese : english;
}

// Copies the text from left to right, swapping each known {name} for its value. For "{at} of
// {count}" with at = 3 and count = 120, the first round writes "3" and moves to offset 4; the
// second writes " of " and "120" and moves to 15, the end, giving "3 of 120". A name that occurs
// twice is filled both times. The keys are C strings and must not be null.
std::string fill_text(std::string_view text, std::initializer_list<std::pair<const char*, std::string>> values) {
    std::string out;
    // Everything before this offset has already been dealt with; it only moves forward, to just
    // past a closing brace.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        // The search for the closing brace starts at the opening one, so a stray } earlier in the
        // text counts as plain text. When there is no opening brace, its npos is passed on, and
        // the one test below covers both cases.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        // Leaves the offset where it was, so the tail after the last filled place, with an
        // unclosed brace if there is one, is still copied after the loop.
        if (close == std::string_view::npos) break;
        // The plain text between the previous place and this one.
        out.append(text.substr(at, open - at));
        // The name without its braces: for {page} opening at 10, the closing brace is at 15 and
        // the name is the 4 bytes from 11.
        const std::string_view name = text.substr(open + 1, close - open - 1);
        bool found = false;
        for (const auto& [key, value] : values) {
            // The match is exact, with case and spaces counting. If a key is given twice, the
            // first one wins.
            if (name == key) {
                out += value;
                found = true;
                break;
            }
        }
        // Puts the name back with both braces, hence the + 1, so that a place without a value
        // stays visible in the result.
        if (!found) out.append(text.substr(open, close - open + 1));
        // Goes on after the closing brace in the source text, not in the output, so braces inside
        // a value, such as a file name, are never taken for a place.
        at = close + 1;
    }
    // The offset can equal the text's size when a place ends the text; substr accepts that and
    // gives an empty view.
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

// The table's own word comes first, and the ladder's word is the fallback: Japanese gives its
// sixth word for guessing, whose index is level_count - 1, while English, with null entries,
// always takes the fallback.
const char* level_word(const book_texts& texts, ladder_level level) {
    // Unsigned, so that one upper bound is enough: a negative enum value would turn into a huge
    // index and fail the test below.
    const auto i = static_cast<std::size_t>(level);
    // The range test has to stand before the null test, which already reads the array.
    if (i < static_cast<std::size_t>(level_count) && texts.level_words[i] != nullptr) return texts.level_words[i];
    return ladder_level_word(level);
}

namespace {

// The character at `at` and its length in bytes; a byte that starts no valid character is
// read as itself, one byte long.
char32_t read_char(std::string_view text, std::size_t at, std::size_t& length) {
    // The offset must lie inside the text. The cast matters where char is signed: without it,
    // bytes from 0x80 up would be negative and pass for ASCII in the next test.
    const auto b = static_cast<unsigned char>(text[at]);
    // The lead byte tells the length: below 0x80 is ASCII, 0xC0 and up starts two bytes, 0xE0
    // three, 0xF0 four. What is left, 0x80 to 0xBF, can only continue a character and counts as
    // one byte. The length is therefore at least 1, which the loop in japanese_joins needs to move
    // on.
    length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // A character cut off by the end of the text is read as a single byte, so that the loop below
    // does not read past the end.
    if (at + length > text.size()) length = 1;
    if (length == 1) return b;
    // Strips the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F for three
    // and 0x07 for four.
    char32_t ch = b & (0x3F >> (length - 1));
    // Each further byte adds its low six bits. For あ, bytes E3 81 82, the lead leaves 3, then 3 ×
    // 64 + 1 = 0xC1, then 0xC1 × 64 + 2 = 0x3042.
    for (std::size_t i = 1; i < length; ++i) ch = (ch << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return ch;
}

// What kind of character each one is: kanji (with 々), katakana (with ー), hiragana, or other.
enum class script_kind { kanji, katakana, hiragana, other };

// Sorts by Unicode range alone. Digits, Latin letters, spaces, brackets and the marks 、 and 。 all
// come out as other, which is what ends a phrase in japanese_joins.
script_kind kind_of(char32_t ch) {
    if (ch >= 0x3041 && ch <= 0x309F) return script_kind::hiragana;
    // The first range also takes in the middle dot ・ and the long mark ー; the second is the small
    // katakana extensions, and the single value is the half-width long mark.
    if ((ch >= 0x30A0 && ch <= 0x30FF) || (ch >= 0x31F0 && ch <= 0x31FF) || ch == 0xFF70) return script_kind::katakana;
    // The two ranges are the main block of CJK ideographs and its Extension A. The iteration mark
    // 々 lies outside both, so it is named by itself, which keeps a word like 人々 in one piece.
    if ((ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0x3400 && ch <= 0x4DBF) || ch == 0x3005) return script_kind::kanji;
    return script_kind::other;
}

// Characters no line may start with (small kana, the prolonged sound mark, iteration marks,
// closing punctuation and brackets) and those no line may end with (opening brackets).
bool no_line_start(char32_t ch) {
    // The table is searched from end to end, so its order does not matter and a mark can be added
    // anywhere. It lists only Japanese and full-width forms; an ASCII comma or closing parenthesis
    // is not held to the character before it.
    static constexpr char32_t marks[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
                                         0x308E, 0x3095, 0x3096, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
                                         0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FC, 0x3001, 0x3002,
                                         0x30FB, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019,
                                         0x301F, 0x3005, 0x309D, 0x309E, 0x30FD, 0x30FE, 0xFF09, 0xFF0C, 0xFF0E,
                                         0xFF1A, 0xFF1B, 0xFF01, 0xFF1F, 0xFF5D, 0xFF60, 0xFF70};
    // The small katakana extensions are one unbroken range, so they are tested as such instead of
    // being listed.
    return (ch >= 0x31F0 && ch <= 0x31FF) || std::find(std::begin(marks), std::end(marks), ch) != std::end(marks);
}

// The counterpart of no_line_start, but asked about the character before a possible break instead
// of the one after it.
bool no_line_end(char32_t ch) {
    static constexpr char32_t opening[] = {0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016,
                                           0x3018, 0x301D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F};
    return std::find(std::begin(opening), std::end(opening), ch) != std::end(opening);
}

}  // namespace

// Looks at each pair of neighbouring characters once and notes the offset of the second if the two
// must stay together. In 空いているマスに, three bytes a character, it gives 3, 6, 9, 12, 18 and 21.
// Offset 15 is missing because katakana follows hiragana there, so a line may break between 空いている
// and マスに.
std::vector<std::size_t> japanese_joins(std::string_view text) {
    std::vector<std::size_t> joins;
    // Characters read from the start; a join is noted between each pair that stays together.
    script_kind before = script_kind::other;
    // Zero stands for no character yet; it is in neither table of marks.
    char32_t last = 0;
    // The step is the length that read_char sets in the body, so offsets always fall where a
    // character was read, and an empty text gives an empty list.
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t ch = read_char(text, at, length);
        const script_kind k = kind_of(ch);
        // The first character has no neighbour before it. Without this test, a text starting with
        // 。 would get a join at offset 0.
        if (at > 0) {
            // Inside a phrase: Japanese after Japanese, except a word after kana.
            const bool phrase = k != script_kind::other && before != script_kind::other &&
                                !(before == script_kind::hiragana && k != script_kind::hiragana);
            // The two mark rules work even where the phrase rule allows a break. In あー the long
            // mark counts as katakana after hiragana, which would start a new word, but
            // no_line_start holds it back; 、 after kana is other and is held the same way. After 、
            // itself a break stays possible, unless the next character may not start a line.
            if (phrase || no_line_start(ch) || no_line_end(last)) joins.push_back(at);
        }
        // Both are updated only after the test, which needs them to describe the previous
        // character.
        before = k;
        last = ch;
    }
    // Offsets rise strictly and lie between 0 and the text's size, excluding both;
    // with_word_joiners counts on that order.
    return joins;
}

// Copies the text piece by piece, with a joiner between pieces. マス。 has joins at 3 and 6, so the
// result is マ, joiner, ス, joiner, 。: the 9 bytes grow by 3 for each joiner to 15.
std::string with_word_joiners(std::string_view text) {
    std::string out;
    std::size_t from = 0;
    for (const std::size_t at : japanese_joins(text)) {
        // Runs from the previous join to this one. The difference cannot wrap below zero, because
        // the joins come in increasing order.
        out.append(text.substr(from, at - from));
        out += "\u2060";
        // The character at the join has not been copied yet, so the next piece starts with it.
        from = at;
    }
    // The piece after the last join, or the whole text unchanged if there were no joins.
    out.append(text.substr(from));
    return out;
}

// On failure the output is left as it was, so a caller can set a default beforehand and keep it.
bool parse_book_language(std::string_view name, book_language& out) {
    // The order must be that of book_language, because the position found here is cast straight to
    // the enum: en is 0 and ja is 1. A new language goes at the same place in both.
    static const char* const names[] = {"en", "ja"};
    const int i = find_name(name, names);
    // A negative index means that no name matched; it must be caught before the cast, which would
    // turn it into a value that is not a language.
    if (i < 0) return false;
    out = static_cast<book_language>(i);
    return true;
}
