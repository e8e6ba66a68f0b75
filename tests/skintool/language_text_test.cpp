/*
 * Checks which files skintool::LanguageFilesOf lists for a skin folder, and in what order. The
 * fixture gives the test a scratch folder, and the test fills it twice, without and with
 * current.mui, comparing the paths found relative to that folder.
 */
#include "skintool/formats/language_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace skintool_test {
namespace {

namespace fs = std::filesystem;

class LanguageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("oraculix-language-files-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, since a stray file
        // would change the list.
        fs::remove_all(folder);
        fs::create_directories(folder / "languages");
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const fs::path& relative) { std::ofstream(folder / relative) << "[MAIN]\n"; }
    fs::path folder;
};

TEST_F(LanguageFiles, CurrentFirstThenTheLanguagesInNameOrder) {
    struct Case {
        bool withCurrent;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{false, {"languages/a.mui", "languages/b.mui", "languages/c.mui"}},
          Case{true, {"current.mui", "languages/a.mui", "languages/b.mui", "languages/c.mui"}}}) {
        // Both cases share one folder, so each starts without this file; removing a missing one is
        // no error.
        fs::remove(folder / "current.mui");
        // Written out of name order, so that creation order cannot pass for sorting.
        Write("languages/c.mui");
        Write("languages/a.mui");
        Write("languages/b.mui");
        if (c.withCurrent) {
            Write("current.mui");
        }
        std::vector<std::string> found;
        for (const std::string& path : skintool::LanguageFilesOf(folder.string())) {
            found.push_back(fs::relative(path, folder).generic_string());
        }
        EXPECT_EQ(found, c.expected) << "with current.mui: " << c.withCurrent;
    }
}

}  // namespace
}  // namespace skintool_test
