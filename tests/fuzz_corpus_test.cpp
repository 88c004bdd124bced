// Every input kept in the fuzz corpus, including each one that ever broke the reader or
// check, run through the fuzz target's properties in the ordinary (and checked) builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fuzz/result_file_properties.h"
#include "tests/scratch_folder.h"

namespace {

TEST(FuzzCorpus, EveryKeptInputKeepsTheProperties) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CLUE20_FUZZ_CORPUS)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(result_file_property_violation(read_file(entry.path().string())), "");
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "the corpus folder is missing";
}

}  // namespace
