#include <cstdint>

#include "puzzle/input_parts.h"
#include "text/text.h"

namespace {

// A reader for one JSON object whose values are strings, numbers, true, false, null, or
// lists of those (lists within lists too, as solve's clashes are); a list or a literal is
// handed on as it is written.
class json_object_reader {
public:
    explicit json_object_reader(std::string_view text) : text_(text) {}

    // Reads the object, handing each key and value to `field` (a string value unescaped,
    // a number as written). Returns the reason it stopped, or an empty string.
    template <typename Field>
    std::string read(Field&& field) {
        skip_blanks();
        if (!take('{')) return "expected '{' at the start of the object";
        skip_blanks();
        if (!take('}')) {
            while (true) {
                skip_blanks();
                std::string key, value;
                if (peek() != '"') return "expected a key in double quotes at character " + position();
                if (std::string why = string_value(key); !why.empty()) return why;
                skip_blanks();
                if (!take(':')) return "expected ':' after key '" + escape_bytes(key) + "'";
                skip_blanks();
                bool is_string = peek() == '"';
                if (is_string) {
                    if (std::string why = string_value(value); !why.empty()) return why;
                } else if (std::string_view("tfn[").find(peek()) != std::string_view::npos && peek() != '\0'
                               ? !literal_or_list(value)
                               : !integer_value(value)) {
                    return "the value of '" + escape_bytes(key) +
                           "' is not a string, a number, true, false, null or a list of them (character " +
                           position() + ")";
                }
                if (std::string why = field(key, value, is_string); !why.empty()) return why;
                skip_blanks();
                if (take('}')) break;
                if (!take(',')) return "expected ',' or '}' at character " + position();
            }
        }
        skip_blanks();
        if (at_ < text_.size()) return "text after the end of the object at character " + position();
        return {};
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;

    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool take(char ch) {
        if (peek() != ch || at_ >= text_.size()) return false;
        ++at_;
        return true;
    }
    void skip_blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    std::string position() const { return std::to_string(at_ + 1); }

    // true, false, null, or a list of values (nested at most a few deep), as written.
    bool literal_or_list(std::string& out) {
        const std::size_t start = at_;
        if (!skip_literal_or_list(0)) {
            at_ = start;
            return false;
        }
        out.assign(text_.substr(start, at_ - start));
        return true;
    }
    bool skip_literal_or_list(int depth) {
        for (const std::string_view word : {"true", "false", "null"}) {
            if (text_.substr(at_, word.size()) == word) {
                at_ += word.size();
                return true;
            }
        }
        if (depth == 4 || !take('[')) return false;
        skip_blanks();
        if (take(']')) return true;
        while (true) {
            skip_blanks();
            std::string ignored;
            if (peek() == '"') {
                if (!string_value(ignored).empty()) return false;
            } else if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                if (!integer_value(ignored)) return false;
            } else if (!skip_literal_or_list(depth + 1)) {
                return false;
            }
            skip_blanks();
            if (take(']')) return true;
            if (!take(',')) return false;
        }
    }

    // An integer, or a number with a decimal fraction (the ladder's scale, 4.2), as written;
    // no exponent.
    bool integer_value(std::string& out) {
        const std::size_t start = at_;
        if (peek() == '-') ++at_;
        while (peek() >= '0' && peek() <= '9' && at_ < text_.size()) ++at_;
        const std::size_t whole_end = at_;
        if (peek() == '.') {
            ++at_;
            const std::size_t fraction = at_;
            while (peek() >= '0' && peek() <= '9' && at_ < text_.size()) ++at_;
            if (at_ == fraction) return false;
        }
        out.assign(text_.substr(start, at_ - start));
        const char next = peek();
        if (next == '.' || next == 'e' || next == 'E') return false;
        std::int64_t ignored = 0;
        return parse_decimal(text_.substr(start, whole_end - start), INT64_MIN, INT64_MAX, ignored);
    }

    // A string with the escapes of JSON; \u escapes of the basic plane become UTF-8.
    std::string string_value(std::string& out) {
        ++at_;  // the opening quote
        while (true) {
            if (at_ >= text_.size()) return "string not closed";
            const char ch = text_[at_++];
            if (ch == '"') return {};
            if (static_cast<unsigned char>(ch) < 0x20) return "control byte in a string at character " + std::to_string(at_);
            if (ch != '\\') {
                out += ch;
                continue;
            }
            if (at_ >= text_.size()) return "string not closed";
            const char e = text_[at_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = peek();
                        const int v = h >= '0' && h <= '9' ? h - '0'
                                      : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                      : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
                        if (v < 0 || at_ >= text_.size()) return "bad \\u escape at character " + position();
                        code = code * 16 + static_cast<unsigned>(v);
                        ++at_;
                    }
                    if (code >= 0xd800 && code < 0xe000) return "\\u escape of a surrogate is not supported";
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        out += static_cast<char>(0xc0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3f));
                    } else {
                        out += static_cast<char>(0xe0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
                        out += static_cast<char>(0x80 | (code & 0x3f));
                    }
                    break;
                }
                default: return "unknown escape '\\" + escape_bytes(std::string_view(&e, 1)) + "' in a string";
            }
        }
    }
};

}  // namespace

namespace input_parts {

bool read_jsonl(record_lines lines, const std::string& source, std::vector<puzzle_entry>& out,
                input_error& error) {
    for (text_line l; lines.next(l);) {
        // The values live in `texts` so that the fields can point into them; a key is taken
        // once, so a place a field suffices.
        std::string texts[record_field_count + puzzle_entry::stated_profile_size];
        std::size_t used = 0;
        record_fields f;
        const std::string why = json_object_reader(l.content).read(
            [&](const std::string& key, const std::string& value, bool is_string) -> std::string {
                bool* present = nullptr;
                std::string_view* text = field_named(f, key, present);
                if (text == nullptr) return {};
                if (*present) return "key '" + key + "' given twice";
                // null stands for a value not given (solve's rating of an invalid puzzle);
                // minimal is true or false, or in older collections the string "yes" or "no".
                const bool may_be_null = key == "rating" || key == "difficulty" || key == "score" || key == "scale" ||
                                         key == "hardest";
                if (may_be_null && !is_string && value == "null") return {};
                // The solve check's counts are a collection's; another record may use those
                // names for something else (solve's step lists), which is passed over.
                const bool profile = text >= f.profile && text < f.profile + puzzle_entry::stated_profile_size;
                if (profile && (is_string || value.empty() || value.front() < '0' || value.front() > '9')) return {};
                const bool is_boolean = !is_string && (value == "true" || value == "false");
                if (key == "minimal") {
                    if (!is_string && !is_boolean) return "'minimal' must be true or false";
                } else {
                    const bool wants_string =
                        key == "puzzle" || key == "solution" || key == "rating" || key == "difficulty" ||
                        key == "hardest" || key == "method";
                    if (wants_string != is_string || is_boolean || (!is_string && value.front() == '[') ||
                        value == "null") {
                        return "'" + key + "' must be " + (wants_string ? "a string" : key == "scale" ? "a number" : "an integer");
                    }
                }
                texts[used] = value;
                *text = texts[used++];
                *present = true;
                return {};
            });
        if (!why.empty()) {
            bad_line(error, source, l.number, quoted(l.content) + ": " + why);
            continue;
        }
        add_record(f, source, l.number, out, error);
    }
    return error.message.empty();
}

}  // namespace input_parts
