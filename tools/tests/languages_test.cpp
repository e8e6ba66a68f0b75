// The shipped languages as the generator reads them from data/languages/: each file names its
// language and holds an answer for every English one, so `make skins` takes every file.
#include <gtest/gtest.h>

#include "languages/language_files.h"
#include "support/skin_files.h"

namespace tools {
namespace {

TEST(Languages, EveryShippedOneIsNamedAndAnswersEachEnglishAnswer) {
    std::vector<Language> languages;
    std::string error;
    ASSERT_TRUE(ReadLanguages(ORACULIX_SOURCE_DIR "/data/languages", languages, error)) << error;
    ASSERT_EQ(languages.front().code, "en");
    EXPECT_EQ(languages.front().name, "English");
    for (const Language& language : languages) {
        EXPECT_FALSE(language.name.empty()) << language.code;
        EXPECT_FALSE(language.english.empty()) << language.code;
        EXPECT_EQ(language.answers.size(), languages.front().answers.size()) << language.code;
    }
}

TEST(Languages, AFileThatDoesNotNameItsLanguageIsRefused) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"Yes\nNo\n", "\"Yes\" before the empty line after the names"},
        {"Name: English\n\nYes\n", "needs \"Name:\", \"In English:\""},
        {"Name: English\nIn English: English\n\n", "needs \"Name:\""},
    };
    for (const auto& c : cases) {
        testing_support::TempFolder folder;
        folder.Write("en.txt", c.text);
        std::vector<Language> languages;
        std::string error;
        EXPECT_FALSE(ReadLanguages(folder.Host(), languages, error)) << c.text;
        EXPECT_NE(error.find("en.txt:"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tools
