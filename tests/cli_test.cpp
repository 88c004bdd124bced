// The option tables of clue20-tool: --help, the defaults and the parser's range checks are
// made from the same fields, so what the help promises is what the parser accepts. Tables
// written with only a name, a value name and a help text keep working.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/cli.h"
#include "tools/commands.h"

namespace {

// The rows between them cover the ways a range and a default are worded. A top of INT64_MAX prints
// as "at least", as for --id; --limit also has a default_text, which the help shows instead of the
// number. The last two rows set just the first three fields by position. Rows print in this order,
// so a change here changes the help text expected below.
const option_def sample_options[] = {
    {.name = "--count", .value_name = "N", .help = "how many", .range = integer_range{1, 9}, .default_value = 3},
    {.name = "--id", .value_name = "ID", .help = "which one", .range = integer_range{-5, INT64_MAX},
     .required = true},
    {.name = "--out", .value_name = "FILE", .help = "where to", .default_text = "a.csv"},
    {.name = "--limit", .value_name = "K", .help = "stop after K", .range = integer_range{1, INT64_MAX},
     .default_value = INT64_MAX, .default_text = "no limit"},
    {"--quiet", nullptr, "say less"},
    {"--name", "NAME", "a name"},
};
const command_def sample{"sample", "", "A command for the tests.", sample_options, 0, nullptr};

// Builds the argument vector a real command line would give, with the program and command names
// first; the final 2 steps over those two words to the first option.
parsed_args parse(const std::vector<std::string>& words) {
    std::vector<std::string> all = {"clue20-tool", "sample"};
    all.insert(all.end(), words.begin(), words.end());
    // Pointers are taken only once `all` has its final size, since a later insert could move the
    // strings and leave them dangling. They last until this function returns.
    std::vector<char*> argv;
    for (std::string& w : all) argv.push_back(w.data());
    return parse_command_line(sample, static_cast<int>(argv.size()), argv.data(), 2);
}

TEST(OptionTable, HelpStatesRangesAndDefaultsFromTheTable) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&buffer, &size);
    ASSERT_NE(out, nullptr);
    print_command_help(sample, out);
    // The stream's buffer and size are only sure to be up to date after a flush or close, so the
    // close comes before the copy into `help`. The buffer itself is malloc memory and stays the
    // caller's to free.
    std::fclose(out);
    const std::string help(buffer, size);
    std::free(buffer);
    EXPECT_EQ(help,
              "Usage: clue20-tool sample [options]\n"
              "\n"
              "A command for the tests.\n"
              "\n"
              "Options:\n"
              "  --count N                 how many (1 to 9, default 3)\n"
              "  --id ID                   which one (at least -5, required)\n"
              "  --out FILE                where to (default a.csv)\n"
              "  --limit K                 stop after K (at least 1, default no limit)\n"
              "  --quiet                   say less\n"
              "  --name NAME               a name\n"
              "\n"
              "Exit status:\n"
              "  0  done, and all is well\n"
              "  1  done, and a puzzle failed: no solution or several, a check that fails,\n"
              "     a replay that ran out of attempts\n"
              "  2  trouble: a wrong command line, an input that cannot be read or is\n"
              "     malformed (also a single bad line), an output that cannot be written\n");
}

TEST(OptionTable, ValuesAndDefaultsComeFromTheTable) {
    // Gives just the required option, at its lowest allowed value, so every other result is a
    // default. It also shows that a word starting with a dash can be a value.
    const parsed_args least = parse({"--id", "-5"});
    EXPECT_EQ(integer_option(least, "--id"), -5);
    EXPECT_EQ(integer_option(least, "--count"), 3);
    // "no limit" is wording for the help; the value read is still the number.
    EXPECT_EQ(integer_option(least, "--limit"), INT64_MAX);
    EXPECT_EQ(text_option(least, "--out"), "a.csv");
    EXPECT_EQ(text_option(least, "--name"), "");

    // Mixes the --id=0 form with separate words, and puts --count on its upper bound, 9, which is
    // inclusive.
    const parsed_args given = parse({"--id=0", "--count", "9", "--out", "b.csv", "--limit", "7", "--name", "x"});
    EXPECT_EQ(integer_option(given, "--count"), 9);
    EXPECT_EQ(integer_option(given, "--limit"), 7);
    EXPECT_EQ(text_option(given, "--out"), "b.csv");
    EXPECT_EQ(text_option(given, "--name"), "x");

    // Mistakes of a command, not of its user.
    EXPECT_THROW(integer_option(given, "--name"), std::logic_error);
    EXPECT_THROW(integer_option(given, "--absent"), std::logic_error);
}

TEST(OptionTable, ParserRefusesWhatTheTableRulesOut) {
    // Rows about other options carry a valid --id, so its absence cannot be what gets refused.
    const struct {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"--id", "-6"}, "--id must be an integer from -5 to 9223372036854775807, not '-6'"},
        {{"--id", "1", "--count", "10"}, "--count must be an integer from 1 to 9, not '10'"},
        {{"--id", "1", "--count", "0"}, "--count must be an integer from 1 to 9, not '0'"},
        {{"--id", "1", "--limit", "0"}, "--limit must be an integer from 1 to 9223372036854775807, not '0'"},
        {{"--count", "2"}, "missing required option --id"},
        {{"--id", "1", "--quiet=1"}, "option --quiet takes no value"},
        {{"--id", "1", "--name"}, "option --name needs a value (NAME)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.error);
        try {
            parse(k.words);
            // Reached only when parse returns normally. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const usage_error& e) {
            EXPECT_EQ(e.message, k.error);
        }
    }
}

}  // namespace

// A name means one thing in every command that takes it: the same help text and value name,
// wherever the help comes from. --count bounds the same run in generate and merge.
TEST(OptionTable, AnOptionNameMeansOneThingInEveryCommand) {
    const std::span<const option_def> tables[] = {trace_options, replay_options, bench_options, show_options,
                                                  check_options, book_options,   solve_options, generate_options,
                                                  merge_options, transform_options};
    // Maps each name to the row that first used it. Later rows are compared with that one, so
    // three tables sharing a name need two comparisons to agree.
    std::map<std::string, const option_def*> first;
    for (const std::span<const option_def> table : tables) {
        for (const option_def& o : table) {
            const auto [it, fresh] = first.try_emplace(o.name, &o);
            if (fresh) continue;
            SCOPED_TRACE(o.name);
            const option_def& was = *it->second;
            // EXPECT_STREQ tells a null pointer from an empty string; mapping null to "" makes the
            // two count as equal.
            EXPECT_STREQ(o.value_name == nullptr ? "" : o.value_name, was.value_name == nullptr ? "" : was.value_name);
            EXPECT_STREQ(o.help == nullptr ? "" : o.help, was.help == nullptr ? "" : was.help);
            EXPECT_STREQ(o.alias == nullptr ? "" : o.alias, was.alias == nullptr ? "" : was.alias);
            // Compares only whether made_help is set, so two rows with different ones still pass.
            EXPECT_EQ(o.made_help == nullptr, was.made_help == nullptr);
        }
    }
    // Empty both when the table has no --count and when its --count has no range.
    const auto count_range = [](std::span<const option_def> table) {
        for (const option_def& o : table) {
            if (std::string(o.name) == "--count") return o.range;
        }
        return std::optional<integer_range>();
    };
    // Stops the test before an empty optional is dereferenced below. The loop above does not
    // compare ranges, so these bounds need their own check.
    ASSERT_TRUE(count_range(generate_options) && count_range(merge_options));
    EXPECT_EQ(count_range(generate_options)->hi, count_range(merge_options)->hi);
    EXPECT_EQ(count_range(generate_options)->lo, count_range(merge_options)->lo);
}
