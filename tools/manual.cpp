/*
 * Turns the command and option tables into man pages and shell completion scripts. write_manual
 * picks one of four builders by its argument, receives the whole text as one string and only then
 * prints it. Help text passes through an escaper for its target: roff for the pages, shell_quoted
 * for the scripts, with a further lambda for zsh's own separators. Markup is joined on outside
 * those escapers, which would otherwise turn its backslashes or quotes into plain text. No state
 * is kept between calls.
 */
#include "tools/manual.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "clue20_version.h"
#include "search/clue20_help.h"
#include "tools/command_output.h"

namespace {

// Text set as roff: backslashes and hyphens escaped, a line that would start with a control
// character protected.
std::string roff(std::string_view text) {
    std::string out;
    // The start of the text counts as the start of a line, because callers usually put it right
    // after a newline.
    bool line_start = true;
    for (const char c : text) {
        // A '.' or quote in first place would make roff read the line as a request. The \& before
        // it prints nothing but takes that place, so ".csv" becomes "\&.csv".
        if (line_start && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            // An escaped hyphen stays a plain minus sign, so that an option copied from the page
            // still works in a shell.
            out += "\\-";
        } else {
            out += c;
        }
        line_start = c == '\n';
    }
    return out;
}

// The lines of `text`.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        // Without a further newline find gives npos, which min turns into the end of the text. The
        // step to end + 1 then ends the loop. "a\nb\n" gives two lines, not three; an empty line
        // in the middle is kept as an empty string.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string page_header(const char* name) {
    std::string upper = name;
    // Changes ASCII letters only, whatever the locale: 'c' is 99 and becomes 67, 'C'. Digits and
    // the hyphen stay.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return ".TH " + upper + " 1 \"\" \"clue20 " + roff(CLUE20_VERSION) + "\" \"User Commands\"\n";
}

// A block of preformatted lines (help texts, examples), kept as they are.
std::string literal(std::string_view text) {
    // .nf stops roff from refilling the lines, and .fi must follow to switch that back on. A
    // newline is added where the text lacks one, since .RE is recognised only at the start of a
    // line.
    return ".PP\n.nf\n.RS 4\n" + roff(text) + (text.empty() || text.back() == '\n' ? "" : "\n") + ".RE\n.fi\n";
}

// Single quotes around `text` for a shell.
std::string shell_quoted(std::string_view text) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string clue20_manual_page() {
    std::string page = page_header("clue20");
    page += ".SH NAME\nclue20 \\- find one symmetric 20\\-given puzzle that logic alone solves\n";
    page += ".SH SYNOPSIS\n.B clue20\n[\\fB\\-\\-verbose\\fR]\n";
    // The help as clue20 prints it, after its usage line: description, options, statuses.
    const std::string help = clue20_help_text;
    // The help text must hold a blank line, this heading and the exit status heading, in that
    // order, because the sections are cut out by their positions. The 10 and 14 added further down
    // are the lengths of the two headings with both their newlines.
    const std::size_t options_at = help.find("\nOptions:\n");
    const std::size_t status_at = help.find("\nExit status:\n");
    page += ".SH DESCRIPTION\n" + roff(help.substr(help.find("\n\n") + 2, options_at - help.find("\n\n") - 2));
    page += ".SH OPTIONS\n";
    for (const std::string& line : lines_of(help.substr(options_at + 10, status_at - options_at - 10))) {
        // This section must have no blank lines: for one, text_at would be npos, and the substr
        // below would throw.
        std::size_t text_at = line.find_first_not_of(' ');
        if (text_at == 2) {
            // An indent of exactly two starts an option, and the next double space ends its name.
            // In "  --verbose  text" the gap is at 11, so substr(2, 9) gives --verbose. The
            // description has to begin on the same line; deeper lines continue it.
            const std::size_t gap = line.find("  ", 2);
            page += ".TP\n.B " + roff(line.substr(2, gap - 2)) + "\n" + roff(line.substr(line.find_first_not_of(' ', gap))) + "\n";
        } else {
            page += roff(line.substr(text_at)) + "\n";
        }
    }
    page += ".SH EXIT STATUS\n" + literal(help.substr(status_at + 14));
    page += ".SH FILES\n.TP\n.I a.csv\nthe puzzle and its solution, in the working directory (see clue20\\-tool(1), "
            "and /usr/share/doc/clue20/doc/FORMATS.md)\n";
    page += ".SH SEE ALSO\n.BR clue20\\-tool (1)\n";
    return page;
}

std::string tool_manual_page(std::span<const command_def> commands) {
    std::string page = page_header("clue20-tool");
    page += ".SH NAME\nclue20\\-tool \\- make, check, solve, rate, show and print symmetric number\\-placement "
            "puzzles\n";
    page += ".SH SYNOPSIS\n.B clue20\\-tool\n.I COMMAND\n[\\fIoptions\\fR] [\\fIarguments\\fR]\n.br\n"
            ".B clue20\\-tool help\n.I COMMAND\n";
    page += ".SH DESCRIPTION\nThe companion of\n.BR clue20 (1).\nEach command has a section below: what it does, "
            "its options, the statuses it adds to the three every command has, and examples that run as written "
            "in an empty folder, in the order of this page.\n";
    page += ".SH COMMANDS\n";
    for (const command_def& c : commands) {
        // The quotes keep the heading one argument of .SS. For solve it reads: clue20-tool solve
        // [options] [FILE|-]...
        page += ".SS \"" + roff(std::string("clue20-tool ") + c.name + (c.options.empty() ? "" : " [options]") +
                                (c.arguments[0] != '\0' ? " " : "") + c.arguments) + "\"\n";
        page += roff(c.summary) + "\n";
        for (const option_def& o : c.options) {
            // The font changes \fI and \fR stay outside roff(), which would print their
            // backslashes.
            page += ".TP\n.B " + roff(o.name) + (o.value_name != nullptr ? std::string(" \\fI") + roff(o.value_name) + "\\fR" : "") +
                    "\n" + roff(option_help(o)) + "\n";
        }
        if (c.more_statuses != nullptr) page += ".PP\nMore exit statuses:\n" + literal(c.more_statuses);
        if (!c.examples.empty()) {
            page += ".PP\nExamples:\n";
            for (const command_example& e : c.examples) page += literal(e.command) + ".RS 8\n" + roff(e.says) + "\n.RE\n";
        }
    }
    // These statuses are plain text, not taken from the exit constants, so a change to those has
    // to be repeated here.
    page += ".SH EXIT STATUS\n.TP\n0\ndone, and all is well\n.TP\n1\ndone, and a puzzle failed: no solution or "
            "several, a check that fails, a replay that ran out of attempts\n.TP\n2\ntrouble: a wrong command line, "
            "an input that cannot be read or is malformed (also a single bad line), an output that cannot be "
            "written\n";
    page += ".SH FILES\nThe formats of result files, collections and journals: /usr/share/doc/clue20/doc/FORMATS.md; "
            "a guide to every task: /usr/share/doc/clue20/doc/GUIDE.md.\n";
    page += ".SH SEE ALSO\n.BR clue20 (1)\n";
    return page;
}

std::string bash_completion(std::span<const command_def> commands) {
    std::string names;
    for (const command_def& c : commands) names += std::string(names.empty() ? "" : " ") + c.name;
    // The first word is completed from the command names. After that the case picks the command's
    // options, offered when the word starts with '-'; otherwise file names are.
    std::string text = "# Bash completion of clue20-tool and clue20, made from their option tables.\n"
                       "_clue20_tool() {\n"
                       "    local cur=${COMP_WORDS[COMP_CWORD]} options=\n"
                       "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                       "        COMPREPLY=($(compgen -W " + shell_quoted(names + " help --help --version") +
                       " -- \"$cur\"))\n"
                       "        return\n"
                       "    fi\n"
                       "    case ${COMP_WORDS[1]} in\n"
                       "        help) [ \"$COMP_CWORD\" -eq 2 ] && COMPREPLY=($(compgen -W " + shell_quoted(names) +
                       " -- \"$cur\")); return ;;\n";
    for (const command_def& c : commands) {
        std::string options;
        for (const option_def& o : c.options) {
            options += std::string(o.name) + " ";
            if (o.alias != nullptr) options += std::string(o.alias) + " ";
        }
        // --help is added by hand because main handles it and the loop above sees only the table.
        // Each name before it ends in a space, which keeps the words apart.
        text += std::string("        ") + c.name + ") options=" + shell_quoted(options + "--help") + " ;;\n";
    }
    text += "    esac\n"
            "    if [[ $cur == -* ]]; then\n"
            "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
            "    else\n"
            "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
            "    fi\n"
            "}\n"
            "complete -o filenames -F _clue20_tool clue20-tool\n";
    std::string own;
    for (const char* name : clue20_option_names) own += std::string(own.empty() ? "" : " ") + name;
    text += "_clue20() { COMPREPLY=($(compgen -W " + shell_quoted(own) + " -- \"${COMP_WORDS[COMP_CWORD]}\")); }\n"
            "complete -F _clue20 clue20\n";
    return text;
}

std::string zsh_completion(std::span<const command_def> commands) {
    // A description as _arguments and _describe take it: no brackets or colons, in quotes.
    const auto said = [](std::string_view text) {
        std::string out;
        // Only the first line is used. Brackets and colons separate the fields of a zsh
        // specification, so "a: b [c]" becomes "a; b (c)".
        for (const char c : text.substr(0, text.find('\n'))) {
            if (c == '[' || c == ']') out += c == '[' ? '(' : ')';
            else if (c == ':') out += ';';
            else out += c;
        }
        return out;
    };
    // The #compdef line must come first for zsh to register the file. It names both programs, and
    // $service tells which one is being completed.
    std::string text = "#compdef clue20-tool clue20\n"
                       "# Zsh completion of clue20-tool and clue20, made from their option tables.\n"
                       "if [[ $service == clue20 ]]; then\n    _arguments";
    for (const char* name : clue20_option_names) text += std::string(" ") + shell_quoted(name);
    text += "\n    return\nfi\nlocal -a commands\ncommands=(\n";
    for (const command_def& c : commands) text += "    " + shell_quoted(std::string(c.name) + ":" + said(c.summary)) + "\n";
    text += ")\nif (( CURRENT == 2 )); then\n    _describe command commands\n    return\nfi\n"
            "case $words[2] in\n    help) _describe command commands ;;\n";
    for (const command_def& c : commands) {
        text += std::string("    ") + c.name + ") _arguments";
        for (const option_def& o : c.options) {
            // zsh's form of one option: its name, its help in brackets, and its value's name.
            const auto zsh_option = [&](const char* name) {
                return shell_quoted(std::string(name) + "[" + said(option_help(o)) + "]" +
                                    (o.value_name != nullptr ? std::string(":") + o.value_name + ": " : ""));
            };
            // The backslash and newline carry the _arguments call on to the next line, so all
            // options of a command are arguments of one call.
            text += " \\\n        " + zsh_option(o.name);
            if (o.alias != nullptr) text += " " + zsh_option(o.alias);
        }
        text += " \\\n        '--help[show the help]' '*:file:_files' ;;\n";
    }
    text += "esac\n";
    return text;
}

int write_manual(std::span<const command_def> commands, int argc, char** argv) {
    // Exactly one word may follow __manual. Any other number leaves this empty, which matches no
    // name and ends in the usage message.
    const std::string what = argc == 3 ? argv[2] : "";
    std::string text;
    if (what == "clue20.1") {
        text = clue20_manual_page();
    } else if (what == "clue20-tool.1") {
        text = tool_manual_page(commands);
    } else if (what == "bash") {
        text = bash_completion(commands);
    } else if (what == "zsh") {
        text = zsh_completion(commands);
    } else {
        std::fprintf(stderr, "clue20-tool __manual: takes clue20.1, clue20-tool.1, bash or zsh\n");
        return exit_trouble;
    }
    // The flush is part of the test, since a short text may sit in the buffer and fail only when
    // it is written out.
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "clue20-tool __manual: cannot write to standard output\n");
        return exit_trouble;
    }
    return exit_ok;
}
