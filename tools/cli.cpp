#include "tools/cli.h"
#include "judges/difficulty.h"
#include "text/text.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

parsed_args parse_command_line(const command_def& command, int argc, char** argv, int first) {
    parsed_args args;
    for (int i = first; i < argc; ++i) {
        std::string word = argv[i];
        if (word.size() < 2 || word[0] != '-' || word == "--") {
            if (word == "--") {
                for (++i; i < argc; ++i) args.positional.emplace_back(argv[i]);
                break;
            }
            args.positional.push_back(word);
            continue;
        }
        std::string value;
        bool inline_value = false;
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
                if (word.size() > 2 && name.size() > word.size() &&
                    name.compare(name.size() - word.size() + 2, std::string::npos, word, 2) == 0 &&
                    name[name.size() - word.size() + 1] == '-') {
                    hint = " (here it is " + name + ")";
                }
            }
            throw usage_error{"unknown option '" + word + "'" + hint};
        }
        word = known->name;  // an older name counts as the option itself
        if (args.has(word)) throw usage_error{"option " + word + " given twice"};
        if (known->value_name == nullptr) {
            if (inline_value) throw usage_error{"option " + word + " takes no value"};
        } else if (!inline_value) {
            if (i + 1 >= argc) {
                throw usage_error{"option " + word + " needs a value (" +
                                  known->value_name + ")"};
            }
            value = argv[++i];
        }
        args.values[word] = value;
    }
    if (args.positional.size() > command.max_positional) {
        throw usage_error{"unexpected argument '" +
                          args.positional[command.max_positional] + "'"};
    }
    for (const option_def& o : command.options) {
        const auto given = args.values.find(o.name);
        if (given == args.values.end()) {
            if (o.required) throw usage_error{std::string("missing required option ") + o.name};
        } else if (o.range) {
            parse_integer(o.name, given->second, o.range->lo, o.range->hi);
        }
    }
    args.command = &command;
    return args;
}

namespace {

const option_def& table_entry(const parsed_args& args, const std::string& option) {
    if (args.command != nullptr) {
        for (const option_def& o : args.command->options) {
            if (option == o.name) return o;
        }
    }
    throw std::logic_error("option " + option + " is not in the command's table");
}

}  // namespace

std::string option_help(const option_def& option) {
    std::string details;
    if (option.choices_text != nullptr) {
        details = option.choices_text;
    } else if (option.range) {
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
    const std::string also = option.alias != nullptr ? std::string("; also ") + option.alias : "";
    return details.empty() ? help + also : help + " (" + details + ")" + also;
}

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

std::string printable(const std::string& text) { return escape_bytes(text, SIZE_MAX); }

// The same three statuses for every command.
const char* const exit_status_help =
    "\nExit status:\n"
    "  0  done, and all is well\n"
    "  1  done, and a puzzle failed: no solution or several, a check that fails,\n"
    "     a replay that ran out of attempts\n"
    "  2  trouble: a wrong command line, an input that cannot be read or is\n"
    "     malformed (also a single bad line), an output that cannot be written\n";

void print_command_help(const command_def& command, std::FILE* out) {
    std::fprintf(out, "Usage: clue20-tool %s%s%s%s\n\n%s\n", command.name,
                 command.options.empty() ? "" : " [options]", command.arguments[0] != '\0' ? " " : "",
                 command.arguments, command.summary);
    if (!command.options.empty()) {
        std::fprintf(out, "\nOptions:\n");
        for (const option_def& o : command.options) {
            std::string left = o.name;
            if (o.value_name != nullptr) left += std::string(" ") + o.value_name;
            std::fprintf(out, "  %-25s %s\n", left.c_str(), option_help(o).c_str());
        }
    }
    std::fputs(exit_status_help, out);
    if (command.more_statuses != nullptr) std::fputs(command.more_statuses, out);
}

std::int64_t parse_integer(const std::string& option, const std::string& text, std::int64_t lo,
                           std::int64_t hi) {
    const auto range = [&] {
        return option + " must be an integer from " + std::to_string(lo) + " to " +
               std::to_string(hi) + ", not '" + text + "'";
    };
    std::int64_t value = 0;
    if (!parse_decimal(text, lo, hi, value, decimal_form::as_typed)) throw usage_error{range()};
    return value;
}

std::int64_t integer_option(const parsed_args& args, const std::string& option) {
    const option_def& o = table_entry(args, option);
    if (!o.range) throw std::logic_error("option " + option + " has no range in the command's table");
    const auto it = args.values.find(option);
    if (it != args.values.end()) return parse_integer(option, it->second, o.range->lo, o.range->hi);
    if (!o.default_value) throw std::logic_error("option " + option + " is absent and has no default");
    return *o.default_value;
}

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
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (more == 0 || lead > 0xF4) return -1;
    long c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i, ++at) {
        if (at == text.size() || (byte(at) & 0xC0) != 0x80) return -1;
        c = (c << 6) | (byte(at) & 0x3F);
    }
    const long least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    return c;
}

}  // namespace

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
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
            throw usage_error{option + " must be printable text, not hold the control character " + code +
                              " (character " + std::to_string(n) + ")"};
        }
    }
    return text;
}

difficulty_range difficulty_options(const parsed_args& args, const std::string& prefix) {
    const std::string min = prefix + "min-rating", max = prefix + "max-rating", exactly = prefix + "difficulty";
    const auto level = [&](const std::string& option) {
        rating_level out = rating_level::singles;
        if (!parse_difficulty(args.values.at(option), out)) {
            throw usage_error{option + " takes easy, medium, hard, expert or beyond, not '" +
                              printable(args.values.at(option)) + "'"};
        }
        return out;
    };
    difficulty_range range;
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
        throw usage_error{min + " " + difficulty_key(range.lo) + " is harder than " + max + " " +
                          difficulty_key(range.hi) + ": no puzzle is both"};
    }
    return range;
}

ladder_range ladder_options(const parsed_args& args, const std::string& prefix) {
    const std::string min = prefix + "min-rating", max = prefix + "max-rating", exactly = prefix + "difficulty";
    const auto level = [&](const std::string& option) {
        ladder_level out = ladder_level::easy;
        if (!parse_ladder_level(args.values.at(option), out)) {
            throw usage_error{option + " takes " + ladder_level_choices() + ", not '" +
                              printable(args.values.at(option)) + "'"};
        }
        return out;
    };
    ladder_range range;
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
        throw usage_error{min + " " + ladder_level_key(range.lo) + " is harder than " + max + " " +
                          ladder_level_key(range.hi) + ": no puzzle is both"};
    }
    return range;
}
