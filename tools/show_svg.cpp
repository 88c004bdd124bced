// clue20-tool show --svg and --svg-folder: a puzzle as artwork for a layout program, one
// picked out of an input or every one of it, each in a file of its own.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/replace_file.h"
#include "judges/difficulty.h"
#include "judges/ladder.h"
#include "judges/puzzle_checks.h"
#include "judges/solution_counter.h"
#include "puzzle/layout_symmetry.h"
#include "puzzle/result_reader.h"
#include "render/book_pdf.h"
#include "render/puzzle_render.h"
#include "tools/command_output.h"
#include "tools/commands.h"
#include "tools/input_file.h"

namespace {

// The outlines of text in `language`'s faces, for svg_art.
std::function<std::string(const std::string&, double, bool)> outliner(book_language language) {
    return [language](const std::string& text, double size, bool bold) {
        return text_outline(text, size, bold, language);
    };
}

// One SVG to write: where, and what.
struct artwork {
    std::string path;
    std::string svg;
};

// The artwork of puzzle `number` (its place in the input, from 1): the puzzle, its solution
// or both, as `request` asks, into `files`. False, with the reason, when the puzzle has no
// solution or several: the puzzle is still drawn then, but not its solution.
bool draw_puzzle(const puzzle_entry& e, std::size_t number, const show_request& request, bool folder,
                 std::vector<artwork>& files, std::string& reason) {
    cell_grid solved = e.solution;
    const int solutions = e.has_solution ? 1 : count_solutions(e.givens, 2, &solved);
    // A stored solution that breaks the rules or disagrees with the givens is never drawn.
    const std::string fault = e.has_solution ? stored_solution_fault(e.givens, e.solution) : "";
    const cell_grid* solution = solutions == 1 && fault.empty() ? &solved : nullptr;
    const std::string difficulty = !fault.empty()      ? "a broken stored solution"
                                   : solution == nullptr ? (solutions == 0 ? "no solution" : "several solutions")
                                                         : ladder_level_word(ladder_rate(e.givens).level);
    // The input's own layout kind, else the symmetry its givens keep (symmetry_kind_of).
    const std::string words = svg_caption(difficulty, symmetry_kind_of(e));
    const int digits = static_cast<int>(std::max<std::size_t>(3, std::to_string(number).size()));
    const std::string base = folder ? request.svg_folder + "/" : "";
    const auto add = [&](bool solved_grid) {
        svg_art art;
        art.solution = solved_grid;
        art.caption = request.caption ? words : "";
        art.title = std::string(solved_grid ? "Solution " : "Puzzle ") + std::to_string(number) + ": " + words;
        if (request.outlines) art.outline = outliner(book_language::en);
        files.push_back({folder ? base + svg_file_name(number, digits, solved_grid) : request.svg_path,
                         render_svg(e.givens, solution, art)});
    };
    // In a folder the solution goes beside the puzzle; a single file holds the one asked for.
    if (folder || !request.solution) add(false);
    if (!fault.empty()) {
        reason = "puzzle " + std::to_string(number) + " (line " + std::to_string(e.line) + "): " + fault +
                 (request.solution ? ", so no solution to draw" : "");
        return false;
    }
    if (solution == nullptr) {
        reason = "puzzle " + std::to_string(number) + " (line " + std::to_string(e.line) + ") has " + difficulty +
                 (request.solution ? ", so no solution to draw" : "");
        return false;
    }
    if (request.solution) add(true);
    return true;
}

// The artwork of the book's puzzle `number`, numbered and captioned as the book prints it
// ("41 · hard", "問題41・上級"), the solution beside it when asked.
void draw_book_puzzle(const book_entry& e, std::size_t number, int digits, const show_request& request,
                      std::vector<artwork>& files) {
    book_layout layout;
    layout.language = request.language;
    layout.numbers = request.language == book_language::ja ? number_style::japanese : number_style::bare;
    const book_texts& texts = texts_of(request.language);
    const std::string caption = book_caption(layout, number, e);
    for (const bool solved_grid : {false, true}) {
        if (solved_grid && !request.solution) break;
        svg_art art;
        art.solution = solved_grid;
        art.caption = request.caption ? caption : "";
        art.title = solved_grid ? std::string(texts.solutions) + " " + caption : caption;
        if (request.outlines) art.outline = outliner(request.language);
        files.push_back({request.svg_folder + "/" + svg_file_name(number, digits, solved_grid),
                         render_svg(e.puzzle.givens, &e.puzzle.solution, art)});
    }
}

// How much of a written file's path is the folder it went into: the part left out when the
// files are named in the closing line.
std::size_t base_length(const show_request& request) {
    return request.svg_folder.empty() ? 0 : request.svg_folder.size() + 1;
}

// The folder for --svg-folder, made when it does not exist yet (its parent must).
bool make_folder(const std::string& folder, std::string& error) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = "--svg-folder " + folder + " is not a folder";
        return false;
    }
    if (::mkdir(folder.c_str(), 0777) == 0) return true;
    error = "cannot make the folder " + folder + ": " + std::strerror(errno);
    return false;
}

}  // namespace

int show_svg_file(const std::string& path, const show_request& request, std::FILE* out, std::FILE* err) {
    const auto complain = [&](const std::string& message, int status) {
        std::fprintf(err, "clue20-tool show: %s\n", printable(message).c_str());
        return status;
    };
    const std::string source = path == "-" ? "standard input" : path;
    std::string error;
    // Before any work: an SVG file that cannot be written, or that is the input under any
    // name, is refused now. (The files of a folder are looked at one by one as they come.)
    output_target target;
    if (!request.svg_path.empty() && !target.check(request.svg_path, error, {path})) {
        return complain(error, exit_trouble);
    }
    if (request.as_book) {
        // The book's puzzles from this one input, in its order, numbered from --start.
        book_selection chosen;
        if (const int status = select_book_puzzles({path}, request.choice, "show", err, chosen); status != exit_ok) {
            return status;
        }
        if (!make_folder(request.svg_folder, error)) return complain(error, exit_trouble);
        const std::size_t last = request.start + chosen.puzzles.size() - 1;
        const int digits = static_cast<int>(std::max<std::size_t>(3, std::to_string(last).size()));
        std::size_t written = 0;
        std::string first_name, last_name;
        for (std::size_t i = 0; i < chosen.puzzles.size(); ++i) {
            std::vector<artwork> files;
            draw_book_puzzle(chosen.puzzles[i], request.start + i, digits, request, files);
            for (const artwork& f : files) {
                output_target file_target;
                if (!file_target.check(f.path, error, {path})) return complain(error, exit_trouble);
                std::string notice;
                if (!write_file_replacing(f.path, f.svg, error, &notice)) return complain(error, exit_trouble);
                if (!notice.empty()) complain(notice, exit_ok);
                ++written;
                (first_name.empty() ? first_name : last_name) = f.path.substr(base_length(request));
            }
        }
        std::fprintf(err, "wrote %zu SVG file%s to %s: %s\n", written, written == 1 ? "" : "s",
                     printable(request.svg_folder).c_str(),
                     (printable(first_name) + (last_name.empty() ? "" : " to " + printable(last_name))).c_str());
        return chosen.skipped == 0 ? exit_ok : exit_puzzle_failed;
    }
    input_file input;
    if (!load_input_file(path, request.format, input, error)) return complain(error, exit_trouble);
    std::vector<puzzle_entry> puzzles;
    if (input.result) {
        result_values values;
        read_error e;
        if (!parse_result(input.bytes, values, e)) {
            return complain(source + " is not a result file: " + e.message, exit_trouble);
        }
        result_puzzle p;
        if (!check_result_ranges(values, p, e)) {
            return complain(source + " holds no puzzle that can be shown: " + e.message, exit_puzzle_failed);
        }
        puzzle_entry& entry = puzzles.emplace_back();
        entry.line = 1;
        entry.givens = givens_of(p.clues);
        entry.has_solution = true;
        entry.solution = p.solution;
        entry.layout_kind = p.layout_kind;
    } else {
        puzzles = std::move(input.puzzles);
    }
    // The lines skipped are named last, and make the status trouble.
    const auto with_bad_lines = [&](int status) {
        if (input.bad_lines.bad_line_count == 0) return status;
        std::fputs(input_error_text(input.bad_lines, "clue20-tool show: ").c_str(), err);
        return exit_trouble;
    };

    const bool folder = !request.svg_folder.empty();
    const std::string holds = source + " holds " + std::to_string(puzzles.size()) +
                              (puzzles.size() == 1 ? " puzzle" : " puzzles");
    std::size_t first = 0, last = puzzles.size();  // the puzzles drawn: [first, last)
    if (request.number != 0) {
        if (request.number > puzzles.size()) {
            return with_bad_lines(complain("--number " + std::to_string(request.number) + ": " + holds, exit_trouble));
        }
        first = request.number - 1;
        last = request.number;
    } else if (!folder && puzzles.size() != 1) {
        return with_bad_lines(complain("--svg draws one puzzle, and " + holds +
                                           " (pick one with --number N, or draw each with --svg-folder DIR)",
                                       exit_trouble));
    } else if (puzzles.empty()) {
        return with_bad_lines(complain(holds + ", so there is nothing to draw", exit_trouble));
    }

    if (folder && !make_folder(request.svg_folder, error)) return with_bad_lines(complain(error, exit_trouble));
    // Each puzzle's files are written as soon as they are drawn, so that a folder of many
    // is never held whole.
    int status = exit_ok;
    std::size_t written = 0;
    std::string first_name, last_name;
    for (std::size_t i = first; i < last; ++i) {
        std::vector<artwork> files;
        std::string reason;
        if (!draw_puzzle(puzzles[i], i + 1, request, folder, files, reason)) {
            complain(source + ": " + reason, exit_puzzle_failed);
            status = exit_puzzle_failed;
        }
        for (const artwork& f : files) {
            if (f.path == "-") {
                if (!write_all(f.svg, out)) return complain("cannot write to standard output", exit_trouble);
                continue;
            }
            output_target file_target;
            if (folder && !file_target.check(f.path, error, {path})) return complain(error, exit_trouble);
            std::string notice;
            if (!write_file_replacing(f.path, f.svg, error, &notice)) return complain(error, exit_trouble);
            if (!notice.empty()) complain(notice, exit_ok);
            if (!folder) std::fprintf(err, "wrote %s\n", printable(f.path).c_str());
            ++written;
            const std::string name = f.path.substr(base_length(request));
            if (first_name.empty()) {
                first_name = name;
            } else {
                last_name = name;
            }
        }
    }
    if (folder && written != 0) {
        const std::string names = printable(first_name) + (last_name.empty() ? "" : " to " + printable(last_name));
        std::fprintf(err, "wrote %zu SVG file%s to %s: %s\n", written, written == 1 ? "" : "s",
                     printable(request.svg_folder).c_str(), names.c_str());
    }
    return with_bad_lines(status);
}
