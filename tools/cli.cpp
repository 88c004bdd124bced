/*
 * Turns a command's arguments into checked option values, and renders help and error text from the
 * same option table. parse_command_line runs first: it stores raw strings under canonical option
 * names and keeps a pointer to the command. The typed readers (integer_option, text_option,
 * free_text_option, difficulty_options, ladder_options) then convert those strings, and some go
 * back to the table for ranges, defaults or choices. What the user got wrong is thrown as
 * usage_error, often with a spelling suggestion; a reader that disagrees with the table throws
 * std::logic_error.
 */
#include "tools/cli.h"
#include "judges/difficulty.h"
#include "text/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <stdexcept>

// Walks argv once from `first`, then checks the whole against the table: the count of positionals,
// required options, integer ranges. The result points at `command`, so the command must outlive
// it.
parsed_args parse_command_line(const command_def& command, int argc, char** argv, int first) {
    parsed_args args;
    for (int i = first; i < argc; ++i) {
        std::string word = argv[i];
        // The size test keeps an empty argument and a lone "-" positional. Other words that start
        // with a dash are options, so a negative number can only be passed as an option's value or
        // after "--".
        if (word.size() < 2 || word[0] != '-' || word == "--") {
            if (word == "--") {
                // After "--" the rest is positional, even words that begin with a dash.
                for (++i; i < argc; ++i) args.positional.emplace_back(argv[i]);
                break;
            }
            args.positional.push_back(word);
            continue;
        }
        std::string value;
        bool inline_value = false;
        // Only the first '=' splits, so "--name=a=b" has the value "a=b". "--name=" gives an empty
        // value that still counts as given, which is why inline_value is kept apart from the text.
        if (const auto eq = word.find('='); eq != std::string::npos) {
            value = word.substr(eq + 1);
            word = word.substr(0, eq);
            inline_value = true;
        }
        const option_def* known = nullptr;
        for (const option_def& o : command.options) {
            if (word == o.name || (o.alias != nullptr && word == o.alias)) known = &o;
        }
        if (known == nullptr) {
            // A name that another command gives another meaning may be here under a longer
            // one (check's --expect-difficulty for --difficulty): say which.
            std::string hint;
            for (const option_def& o : command.options) {
                const std::string name = o.name;
                // Compares the words without their dashes: for "--difficulty" (12) and
                // "--expect-difficulty" (19) the tail starts at 19 - 12 + 2 = 9, and the character
                // before it, at 8, must be a dash. So a match starts at a whole part of the name,
                // not in the middle of one. The size test on word also rules out the unsigned
                // subtraction going below zero.
                if (word.size() > 2 && name.size() > word.size() &&
                    name.compare(name.size() - word.size() + 2, std::string::npos, word, 2) == 0 &&
                    name[name.size() - word.size() + 1] == '-') {
                    hint = " (here it is " + name + ")";
                }
            }
            if (hint.empty()) {
                std::vector<const char*> names;
                for (const option_def& o : command.options) names.push_back(o.name);
                hint = did_you_mean(word, names);
            }
            throw usage_error{"unknown option '" + word + "'" + hint};
        }
        // Values are keyed by the table's name, so readers never look up an alias, and an option
        // given once by name and once by alias is caught as a duplicate.
        word = known->name;  // an older name counts as the option itself
        if (args.has(word)) throw usage_error{"option " + word + " given twice"};
        // No value_name in the table marks a flag: it is stored with an empty value, and its
        // presence is what counts.
        if (known->value_name == nullptr) {
            if (inline_value) throw usage_error{"option " + word + " takes no value"};
        } else if (!inline_value) {
            if (i + 1 >= argc) {
                throw usage_error{"option " + word + " needs a value (" +
                                  known->value_name + ")"};
            }
            // The next argument is taken as it is, even if it starts with a dash, so "--name -5"
            // works. The increment keeps the loop from reading it again as an option.
            value = argv[++i];
        }
        args.values[word] = value;
    }
    // With a limit of 1 and three positionals, the message names index 1, the first one too many.
    if (args.positional.size() > command.max_positional) {
        throw usage_error{"unexpected argument '" +
                          args.positional[command.max_positional] + "'"};
    }
    for (const option_def& o : command.options) {
        const auto given = args.values.find(o.name);
        if (given == args.values.end()) {
            if (o.required) throw usage_error{std::string("missing required option ") + o.name};
        } else if (o.range) {
            // The number is dropped here; the call is made for its exception, so that a bad
            // integer is refused before the command starts. integer_option parses the text again
            // when the value is wanted.
            parse_integer(o.name, given->second, o.range->lo, o.range->hi);
        }
    }
    args.command = &command;
    return args;
}

namespace {

// Finds an option by its canonical name only. Failure is a logic_error, not a usage_error, because
// the user cannot cause it: the command asked for an option that its own table does not list.
const option_def& table_entry(const parsed_args& args, const std::string& option) {
    if (args.command != nullptr) {
        for (const option_def& o : args.command->options) {
            if (option == o.name) return o;
        }
    }
    throw std::logic_error("option " + option + " is not in the command's table");
}

}  // namespace

// Builds one help entry from the table, so the help shows the same range that parsing enforces.
// With a range of 1 to 10 and a default of 5 it gives "help (1 to 10, default 5)", with any note
// before the bracket and the alias after it. A choices text takes the place of the range, and
// "required" the place of a default.
std::string option_help(const option_def& option) {
    std::string details;
    if (option.choices_text != nullptr) {
        details = option.choices_text;
    } else if (option.range) {
        // INT64_MAX as the upper end means no limit, so it is worded as "at least" instead of
        // printing the huge number.
        details = option.range->hi == INT64_MAX
                      ? "at least " + std::to_string(option.range->lo)
                      : std::to_string(option.range->lo) + " to " + std::to_string(option.range->hi);
    }
    std::string fallback;
    if (option.required) {
        fallback = "required";
    } else if (option.default_text != nullptr) {
        fallback = std::string("default ") + option.default_text;
    } else if (option.default_value) {
        fallback = "default " + std::to_string(*option.default_value);
    }
    if (!fallback.empty()) details += (details.empty() ? "" : ", ") + fallback;
    const std::string help = option.made_help != nullptr ? option.made_help() : option.help;
    const std::string help_noted = option.note != nullptr ? help + "; " + option.note : help;
    const std::string also = option.alias != nullptr ? std::string("; also ") + option.alias : "";
    return details.empty() ? help_noted + also : help_noted + " (" + details + ")" + also;
}

// An absent option gives `fallback` without checking it against `accepted`. `verb` joins the
// option's name to the list of formats in the error message.
puzzle_format format_option(const parsed_args& args, const std::string& option,
                            std::span<const puzzle_format> accepted, puzzle_format fallback, const char* verb) {
    const auto it = args.values.find(option);
    if (it == args.values.end()) return fallback;
    puzzle_format format = fallback;
    if (!parse_format(it->second, accepted, format)) {
        throw usage_error{option + " " + verb + " " + format_list(accepted) + ", not '" + it->second + "'"};
    }
    return format;
}

// Returns the index of `text` in `names`, so the order of `names` is part of the contract with
// callers that turn the index into a meaning.
int choice_value(const std::string& option, const std::string& text, std::span<const char* const> names) {
    const int k = find_name(text, names);
    if (k >= 0) return k;
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last separator is " or ", so three names read "a, b or c".
        if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    throw usage_error{option + " must be " + list + ", not '" + text + "'"};
}

std::string printable(const std::string& text) { return escape_bytes(text, SIZE_MAX); }

// The same three statuses for every command.
const char* const exit_status_help =
    "\nExit status:\n"
    "  0  done, and all is well\n"
    "  1  done, and a puzzle failed: no solution or several, a check that fails,\n"
    "     a replay that ran out of attempts\n"
    "  2  trouble: a wrong command line, an input that cannot be read or is\n"
    "     malformed (also a single bad line), an output that cannot be written\n";

namespace {

// Character cells of UTF-8 text: every byte but a continuation byte starts one.
std::size_t cells_of(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx, which the mask 0xC0 picks out.
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

// Greedy wrapping at spaces; runs of spaces collapse into one. `width` includes `indent`, and the
// first line is measured as if indented but not given the spaces, since the caller has already
// written them. "aa bb cc" with width 7 and indent 2: "aa bb" takes 2 + 2 + 1 + 2 = 7 and fits,
// "cc" would bring it to 10 and moves to a new line with two spaces before it.
std::string wrap_words(const std::string& text, std::size_t width, std::size_t indent) {
    std::string out, line;
    std::size_t line_cells = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        const std::size_t cells = cells_of(word);
        // The test for a non-empty line lets a word longer than the width stand alone on its line
        // instead of producing an empty line before it.
        if (line_cells > 0 && indent + line_cells + 1 + cells > width) {
            out += (out.empty() ? "" : "\n" + std::string(indent, ' ')) + line;
            line.clear();
            line_cells = 0;
        }
        line += (line_cells > 0 ? " " : "") + word;
        line_cells += (line_cells > 0 ? 1 : 0) + cells;
    }
    if (!line.empty()) out += (out.empty() ? "" : "\n" + std::string(indent, ' ')) + line;
    return out;
}

// Looks for the closest name by edit distance, then for a name that begins with the word; null if
// neither is found. The result points into the caller's strings, so these must outlive it.
const char* nearest_name(const std::string& word, std::span<const char* const> names) {
    // The optimal string alignment distance, row by row.
    const auto distance = [](const std::string& a, const std::string& b) {
        std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
        for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
        for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
                // Two neighbouring letters swapped count as one edit, not two: "esay" is at
                // distance 1 from "easy".
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
                }
            }
        }
        return d[a.size()][b.size()];
    };
    const char* best = nullptr;
    // One more than the largest distance accepted, as the test below is strict. A third of the
    // word's length may differ, but at least one edit: 4 letters allow 1, 12 allow 4.
    std::size_t best_distance = std::max<std::size_t>(1, word.size() / 3) + 1;
    // Scan order: the names in their table order, so that a tie goes to the first.
    for (const char* name : names) {
        const std::size_t dist = distance(word, name);
        if (dist < best_distance) best = name, best_distance = dist;
    }
    // An abbreviation can be too far by distance: "exp" is 3 edits from "expert" and only 1 is
    // allowed, so the prefix search finds it. Words under three letters are left out, as they
    // would match too freely.
    if (best != nullptr || word.size() < 3) return best;
    for (const char* name : names) {
        if (std::string_view(name).substr(0, word.size()) == word) return name;
    }
    return nullptr;
}

std::string did_you_mean(const std::string& word, std::span<const char* const> names) {
    const char* near = nearest_name(word, names);
    return near != nullptr ? std::string(" (did you mean ") + near + "?)" : "";
}

std::string did_you_mean(const std::string& word, const std::string& choices) {
    // The words of the list, in its order: split at commas and blanks, "or" left out.
    std::vector<std::string> words;
    std::string item;
    // The added comma closes the last item, which would otherwise never be stored.
    for (const char c : choices + ",") {
        if (c == ',' || c == ' ') {
            if (!item.empty() && item != "or") words.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    std::vector<const char*> names;
    // The pointers are taken only once `words` is complete; growing the vector afterwards could
    // move the strings and leave them dangling.
    for (const std::string& w : words) names.push_back(w.c_str());
    return did_you_mean(word, names);
}

// Builds the whole help page as one string. `arguments` is read without a null test, so a command
// that takes none must have an empty string there.
std::string command_help(const command_def& command) {
    std::string text = std::string("Usage: clue20-tool ") + command.name + (command.options.empty() ? "" : " [options]") +
                       (command.arguments[0] != '\0' ? " " : "") + command.arguments + "\n\n" + command.summary + "\n";
    if (!command.options.empty()) {
        text += "\nOptions:\n";
        // An option's name in a column of 25, its help wrapped beside it; a longer name puts
        // its help on the next line.
        for (const option_def& o : command.options) {
            std::string left = o.name;
            if (o.value_name != nullptr) left += std::string(" ") + o.value_name;
            // The help column starts at 28: two blanks, 25 for the name and one between. The text
            // is wrapped to the width that remains, with no indent, and the loop below adds the 28
            // blanks after each line break.
            const std::string help = wrap_words(option_help(o), help_width - 28, 0);
            std::string indented;
            for (const char c : help) indented += c == '\n' ? "\n" + std::string(28, ' ') : std::string(1, c);
            // This test also guards the subtraction in the other branch, which is unsigned and
            // would wrap around for a name longer than 26.
            if (left.size() > 25) {
                text += "  " + left + "\n" + std::string(28, ' ') + indented + "\n";
            } else {
                text += "  " + left + std::string(26 - left.size(), ' ') + indented + "\n";
            }
        }
    }
    text += exit_status_help;
    // Appended straight after the common statuses, so the command's text must bring its own
    // indentation and line ends.
    if (command.more_statuses != nullptr) text += command.more_statuses;
    if (!command.examples.empty()) {
        text += "\nExamples:\n";
        for (const command_example& e : command.examples) {
            text += "  " + std::string(e.command) + "\n      " + wrap_words(e.says, help_width - 6, 6) + "\n";
        }
    }
    return text;
}

void print_command_help(const command_def& command, std::FILE* out) { std::fputs(command_help(command).c_str(), out); }

std::int64_t parse_integer(const std::string& option, const std::string& text, std::int64_t lo,
                           std::int64_t hi) {
    // A lambda, so that the message is built only when parsing fails.
    const auto range = [&] {
        return option + " must be an integer from " + std::to_string(lo) + " to " +
               std::to_string(hi) + ", not '" + text + "'";
    };
    std::int64_t value = 0;
    if (!parse_decimal(text, lo, hi, value, decimal_form::as_typed)) throw usage_error{range()};
    return value;
}

// Reads an integer option: the given text, or else the table's default, which is returned without
// a range check. An option with neither a range nor, when absent, a default is a mistake in the
// table and throws logic_error.
std::int64_t integer_option(const parsed_args& args, const std::string& option) {
    const option_def& o = table_entry(args, option);
    if (!o.range) throw std::logic_error("option " + option + " has no range in the command's table");
    const auto it = args.values.find(option);
    if (it != args.values.end()) return parse_integer(option, it->second, o.range->lo, o.range->hi);
    if (!o.default_value) throw std::logic_error("option " + option + " is absent and has no default");
    return *o.default_value;
}

// Returns the given text, the default, or an empty string. An empty result therefore does not tell
// an absent option from one given empty; args.has does.
std::string text_option(const parsed_args& args, const std::string& option) {
    const option_def& o = table_entry(args, option);
    const auto it = args.values.find(option);
    if (it != args.values.end()) return it->second;
    return o.default_text != nullptr ? o.default_text : "";
}

namespace {

// Decodes the UTF-8 character at `at`, moving past it; -1 for bytes that are not UTF-8 (an
// overlong form, a surrogate, beyond U+10FFFF or cut short).
long next_character(const std::string& text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at++);
    if (lead < 0x80) return lead;
    // The number of continuation bytes that the lead byte announces. 0x80 to 0xBF cannot lead, and
    // 0xC0 and 0xC1 could only start overlong forms, so these give 0 and are refused.
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (more == 0 || lead > 0xF4) return -1;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 further bytes. E2
    // 82 AC gives 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    long c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i, ++at) {
        if (at == text.size() || (byte(at) & 0xC0) != 0x80) return -1;
        c = (c << 6) | (byte(at) & 0x3F);
    }
    // The smallest code point that needs each length; a lower result is an overlong form, such as
    // E0 80 80 for zero.
    const long least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    return c;
}

}  // namespace

// Reads text_option's result, so a default from the table passes the same checks as a typed value.
std::string free_text_option(const parsed_args& args, const std::string& option) {
    const std::string text = text_option(args, option);
    // Counted before anything else, so that a huge value is refused at once and not echoed;
    // a character is a byte that does not continue another.
    std::size_t length = 0;
    for (const char b : text) length += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    if (length > free_text_limit) {
        throw usage_error{option + " is " + std::to_string(length) + " characters long; it takes at most " +
                          std::to_string(free_text_limit)};
    }
    for (std::size_t at = 0, n = 1; at < text.size(); ++n) {
        const long c = next_character(text, at);
        if (c < 0) throw usage_error{option + " must be UTF-8 text, not '" + text + "'"};
        // The control ranges are C0, DEL and C1, so tabs and line breaks are refused too. "a",
        // tab, "b" is reported as U+0009 at character 2, as n counts characters from 1, not bytes.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
            throw usage_error{option + " must be printable text, not hold the control character " + code +
                              " (character " + std::to_string(n) + ")"};
        }
    }
    return text;
}

namespace {

// The range of levels that --difficulty (one level), or --min-rating and --max-rating (either
// end), ask for, each level read by `level(option)`; `key` names a level in the message for
// a range that is empty.
template <class Range, class Level, class Key>
Range level_range(const parsed_args& args, const std::string& prefix, const Level& level, const Key& key) {
    const std::string min = prefix + "min-rating", max = prefix + "max-rating", exactly = prefix + "difficulty";
    // An end that is not asked for keeps the value that the Range type gives it by default.
    Range range;
    if (args.has(exactly)) {
        if (args.has(min) || args.has(max)) {
            throw usage_error{exactly + " is one level: give it without " + min + " and " + max};
        }
        range.lo = range.hi = level(exactly);
        return range;
    }
    if (args.has(min)) range.lo = level(min);
    if (args.has(max)) range.hi = level(max);
    if (range.lo > range.hi) {
        throw usage_error{min + " " + key(range.lo) + " is harder than " + max + " " + key(range.hi) +
                          ": no puzzle is both"};
    }
    return range;
}

}  // namespace

// `prefix` carries the dashes too: with "--expect-" the option read is "--expect-difficulty". The
// same prefix serves all three names.
difficulty_range difficulty_options(const parsed_args& args, const std::string& prefix) {
    const auto level = [&](const std::string& option) {
        rating_level out = rating_level::singles;
        if (!parse_difficulty(args.values.at(option), out)) {
            // The levels this command's table offers (generate takes no "beyond"), and the
            // one of them the word most likely meant.
            const option_def* entry = nullptr;
            if (args.command != nullptr) {
                for (const option_def& o : args.command->options) {
                    if (option == o.name) entry = &o;
                }
            }
            const std::string choices =
                entry != nullptr && entry->choices_text != nullptr ? entry->choices_text : "easy, medium, hard, expert or beyond";
            throw usage_error{option + " takes " + choices + ", not '" + printable(args.values.at(option)) + "'" +
                              did_you_mean(args.values.at(option), choices)};
        }
        return out;
    };
    return level_range<difficulty_range>(args, prefix, level,
                                         [](rating_level l) { return std::string(difficulty_key(l)); });
}

// The counterpart of difficulty_options for the ladder scale. The choices come from
// ladder_level_choices, not from the command's table, so the message is the same for each command.
ladder_range ladder_options(const parsed_args& args, const std::string& prefix) {
    const auto level = [&](const std::string& option) {
        ladder_level out = ladder_level::easy;
        if (!parse_ladder_level(args.values.at(option), out)) {
            throw usage_error{option + " takes " + ladder_level_choices() + ", not '" +
                              printable(args.values.at(option)) + "'" +
                              did_you_mean(args.values.at(option), ladder_level_choices())};
        }
        return out;
    };
    return level_range<ladder_range>(args, prefix, level,
                                     [](ladder_level l) { return std::string(ladder_level_key(l)); });
}
