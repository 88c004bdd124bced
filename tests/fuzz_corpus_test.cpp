// Every input kept in the fuzz corpus, including each one that ever broke the reader or
// check, run through both fuzz targets' properties in the ordinary (and checked) builds: the
// result file with `check`, and the puzzle reader in every format (read whole and in pieces).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fuzz/puzzle_input_properties.h"
#include "tests/fuzz/result_file_properties.h"
#include "tests/scratch_folder.h"

namespace {

TEST(FuzzCorpus, EveryKeptInputKeepsTheProperties) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CLUE20_FUZZ_CORPUS)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = read_file(entry.path().string());
        EXPECT_EQ(result_file_property_violation(bytes), "");
        EXPECT_EQ(puzzle_input_property_violation(bytes), "");
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "the corpus folder is missing";
}

}  // namespace
