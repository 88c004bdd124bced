/*
 * Turns a PDF's RGB colours gray by editing its text and rebuilding the file around it.
 * pdf_to_gray cuts the input into whole objects, inflates the streams it takes for page or form
 * content, passes them through gray_content and deflates them again; in dictionaries only the
 * colour space name changes. Because both steps alter byte counts, each rewritten stream gets a
 * new /Length, and the cross-reference table is computed only after every object has its final
 * bytes. The result is built in a separate string and replaces the input at the very end.
 */
#include "render/pdf_gray.h"

#include <zlib.h>

#include <cstring>
#include <charconv>
#include <cstdio>
#include <vector>

namespace {

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool is_delimiter(char c) { return std::strchr("()<>[]{}/%", c) != nullptr; }

// A number token of a content stream: digits with at most one point and a sign.
bool read_number(std::string_view token, double& out) {
    if (token.empty()) return false;
    // The sign is taken off here and applied at the end, since std::from_chars does not accept a
    // leading '+'.
    const std::size_t sign = token[0] == '-' || token[0] == '+' ? 1 : 0;
    std::string_view digits = token.substr(sign);
    if (digits.empty() || digits.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    std::string text(digits);
    // ".5" is read as "0.5" and "5." as "5.0"; a lone "." becomes "0.0" and so counts as zero.
    if (text[0] == '.') text.insert(0, "0");
    if (text.back() == '.') text += '0';
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "1.2.3" passes the character test above, but parsing stops after "1.2", so the end position
    // is what rejects it.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (token[0] == '-') out = -out;
    return true;
}

std::string gray_text(double r, double g, double b) {
    // Pure red, 1 0 0, gives "0.299". Four significant digits also absorb the binary rounding of
    // the weighted sum, so 1 1 1 prints as "1".
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", y < 0 ? 0 : y > 1 ? 1 : y);
    return buffer;
}

// Appends to `out` one buffer at a time, so a failed call can leave partial output there. Success
// means zlib reached the stream's own end mark: truncated or damaged data ends the loop with
// another status and gives false.
bool inflate_all(std::string_view in, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

std::string deflate_all(std::string_view in) {
    // compressBound is the upper limit for this input length, so the buffer is large enough;
    // compress2 then sets `size` to the bytes really written, and the string is cut to that.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
              static_cast<uLong>(in.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// Replaces each /DeviceRGB in a dictionary's text.
std::string gray_dictionary(std::string text) {
    const std::string from = "/DeviceRGB", to = "/DeviceGray";
    // The search resumes after the inserted name. Each replacement makes the text one byte longer,
    // which moves every later object in the file.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

// Copies the content token by token, white space included, and edits only at a colour operator.
// Operands are already in `out` when their operator is met, so the vector remembers where each
// began and the operator can take them back.
std::string gray_content(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    // The last three tokens, as [start, end) in `out`, when each was a number; reset by any
    // other token.
    struct number_token {
        std::size_t start;
        double value;
    };
    // Holds the whole run of numbers since the last other token, which may be more than three;
    // only the last three serve as operands.
    std::vector<number_token> numbers;
    std::size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if (is_space(c)) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (c == '(') {  // a literal string: nested brackets, backslash escapes
            int depth = 0;
            for (; i < content.size(); ++i) {
                // Skips the escaped character too, so that "\)" does not close the string and "\("
                // does not deepen it.
                if (content[i] == '\\') {
                    ++i;
                } else if (content[i] == '(') {
                    ++depth;
                } else if (content[i] == ')' && --depth == 0) {
                    ++i;
                    break;
                }
            }
        } else if (c == '<' && i + 1 < content.size() && content[i + 1] != '<') {  // a hex string
            const std::size_t close = content.find('>', i);
            i = close == std::string_view::npos ? content.size() : close + 1;
        } else if (c == '%') {  // a comment to the line's end
            while (i < content.size() && content[i] != '\n' && content[i] != '\r') ++i;
        } else if (is_delimiter(c) && c != '/') {  // [ ] { } << >>
            // "<<" and ">>" are taken as one token; a single '<' before another character was
            // already handled as a hex string.
            i += (c == '<' || c == '>') && i + 1 < content.size() && content[i + 1] == c ? 2u : 1u;
        } else {  // a name, a number or an operator
            ++i;
            while (i < content.size() && !is_space(content[i]) && !is_delimiter(content[i])) ++i;
        }
        const std::string_view token = content.substr(start, i - start);
        double value = 0;
        // A name is never tried as a number, and a number skips the clear() below so that the run
        // goes on.
        if (c != '/' && read_number(token, value)) {
            numbers.push_back({out.size(), value});
            out += token;
            continue;
        }
        if ((token == "rg" || token == "RG") && numbers.size() >= 3) {
            const std::size_t n = numbers.size();
            // Cuts the output back to the first operand, dropping the three numbers and the space
            // between them: "1 0 0 rg" becomes "0.299 g". Anything before them stays.
            out.resize(numbers[n - 3].start);
            out += gray_text(numbers[n - 3].value, numbers[n - 2].value, numbers[n - 1].value);
            out += token == "rg" ? " g" : " G";
        } else {
            out += token;
        }
        numbers.clear();
    }
    return out;
}

bool pdf_to_gray(std::string& pdf, std::string& error) {
    const auto refuse = [&](const std::string& why) {
        error = "cannot make the PDF gray: " + why;
        return false;
    };
    // The objects, in the file's order: "N G obj" to "endobj".
    struct object {
        int number;
        std::string body;  // from "N G obj" to "endobj" and its line end
    };
    std::vector<object> objects;
    // With fewer than two line ends the last find gives npos, and adding 1 wraps it to 0, the
    // value tested below.
    const std::size_t header_end = pdf.find('\n', pdf.find('\n') + 1) + 1;  // %PDF-1.x and its binary line
    std::size_t at = header_end;
    // The leading line end keeps this from matching inside "startxref". The last table marks where
    // the objects stop.
    const std::size_t trailer = pdf.rfind("\nxref\n");
    if (trailer == std::string::npos || header_end == 0) return refuse("it has no cross-reference table");
    while (at < trailer) {
        const std::size_t obj = pdf.find(" obj\n", at);
        if (obj == std::string::npos || obj > trailer) break;
        int number = 0;
        const auto [end, ec] = std::from_chars(pdf.data() + at, pdf.data() + obj, number);
        if (ec != std::errc()) return refuse("an object at byte " + std::to_string(at) + " has no number");
        (void)end;
        // A stream's data may hold any bytes: its end is found past its "stream" keyword.
        std::size_t body_end = pdf.find("endobj\n", obj);
        const std::size_t stream = pdf.find("\nstream\n", obj);
        if (stream != std::string::npos && stream < body_end) {
            const std::size_t done = pdf.find("\nendstream\nendobj\n", stream);
            if (done == std::string::npos) return refuse("object " + std::to_string(number) + " has no endstream");
            // Leaves body_end at the "endobj" that follows the data, the same place the plain
            // search gives, so both cases share the step past it.
            body_end = done + std::char_traits<char>::length("\nendstream\n");
        }
        // Must come before the addition, which would wrap npos to a small offset.
        if (body_end == std::string::npos) return refuse("object " + std::to_string(number) + " has no endobj");
        body_end += std::char_traits<char>::length("endobj\n");
        objects.push_back({number, pdf.substr(at, body_end - at)});
        at = body_end;
    }
    for (object& o : objects) {
        const std::size_t stream = o.body.find("\nstream\n");
        if (stream == std::string::npos) {
            o.body = gray_dictionary(o.body);
            continue;
        }
        std::string dictionary = o.body.substr(0, stream);
        const std::size_t data_start = stream + std::char_traits<char>::length("\nstream\n");
        // Searched from the back, since the compressed data may itself hold these bytes.
        const std::size_t data_end = o.body.rfind("\nendstream\n");
        // Font programs (with /Length1, or a /Subtype other than a form's) stay as they are.
        const bool content = dictionary.find("/Length1") == std::string::npos &&
                             (dictionary.find("/Subtype") == std::string::npos ||
                              dictionary.find("/Subtype /Form") != std::string::npos) &&
                             dictionary.find("/FlateDecode") != std::string::npos;
        if (!content) {
            o.body = gray_dictionary(dictionary) + o.body.substr(stream);
            continue;
        }
        std::string plain;
        if (!inflate_all(std::string_view(o.body).substr(data_start, data_end - data_start), plain)) {
            return refuse("the stream of object " + std::to_string(o.number) + " does not inflate");
        }
        const std::string data = deflate_all(gray_content(plain));
        // The length is written in the dictionary itself; the object cairo wrote it in stays,
        // unused.
        const std::size_t length = dictionary.find("/Length ");
        if (length == std::string::npos) return refuse("object " + std::to_string(o.number) + " has no /Length");
        // Everything up to the line end is replaced, so a reference such as "/Length 5 0 R"
        // becomes a direct number; the value has to be the last thing on its line.
        std::size_t value_end = dictionary.find('\n', length);
        if (value_end == std::string::npos) value_end = dictionary.size();
        dictionary.replace(length, value_end - length, "/Length " + std::to_string(data.size()));
        o.body = gray_dictionary(dictionary) + "\nstream\n" + data + "\nendstream\nendobj\n";
    }
    // The trailer as cairo wrote it, with the new table's place.
    const std::size_t trailer_start = pdf.find("trailer", trailer);
    const std::size_t startxref = pdf.find("startxref", trailer_start);
    if (trailer_start == std::string::npos || startxref == std::string::npos) return refuse("it has no trailer");
    int size = 0;
    // Entry 0 belongs to the free list, so objects 1 to 7 need a table of 8 entries.
    for (const object& o : objects) size = std::max(size, o.number + 1);
    std::vector<std::size_t> offsets(static_cast<std::size_t>(size), 0);
    std::string out = pdf.substr(0, header_end);
    for (const object& o : objects) {
        // Taken before the body is appended, so it is the position of the object's first byte in
        // the new file.
        offsets[static_cast<std::size_t>(o.number)] = out.size();
        out += o.body;
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n";
    char entry[24];
    for (int n = 0; n < size; ++n) {
        const std::size_t offset = offsets[static_cast<std::size_t>(n)];
        // Offset 0 marks a number that no object uses, since the header always comes first. Each
        // entry must be exactly 20 bytes, which the space before the line end makes up.
        std::snprintf(entry, sizeof entry, offset == 0 ? "%010zu 65535 f \n" : "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += pdf.substr(trailer_start, startxref - trailer_start);
    out += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // Nothing before this line writes to `pdf`, so every refusal leaves the caller's bytes as they
    // were.
    pdf = std::move(out);
    return true;
}
