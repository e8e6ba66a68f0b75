// The shipped languages as the generator reads them from data/languages/: each file names its
// language and holds an answer for every English one, so `make skins` takes every file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "device/setup/languages.h"
#include "languages/language_files.h"
#include "skintool/formats/codepage.h"
#include "support/skin_files.h"

namespace tools {
namespace {

TEST(Languages, EveryShippedOneIsNamedAndAnswersEachEnglishAnswer) {
    std::vector<Language> languages;
    std::string error;
    // ASSERT, because front() below needs at least one language, which ReadLanguages guarantees
    // only when it succeeds.
    ASSERT_TRUE(ReadLanguages(ORACULIX_SOURCE_DIR "/data/languages", languages, error)) << error;
    ASSERT_EQ(languages.front().code, "en");
    EXPECT_EQ(languages.front().name, "English");
    for (const Language& language : languages) {
        EXPECT_FALSE(language.name.empty()) << language.code;
        EXPECT_FALSE(language.english.empty()) << language.code;
        // Only the number of answers can be checked here; whether the same line means the same
        // thing in each language is left to the translator.
        EXPECT_EQ(language.answers.size(), languages.front().answers.size()) << language.code;
    }
}

TEST(Languages, AFileThatDoesNotNameItsLanguageIsRefused) {
    // In turn: an answer where the names belong, a file without "In English:", and one with both
    // names but no answers.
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
        // The colon after the file name is followed by a line number in the first case,
        // "en.txt:1:", and by the reason itself in the others.
        EXPECT_NE(error.find("en.txt:"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Read in binary, so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string, from which Read gets no name and no answers.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a language file of a skin says: its Name and its answers in file order.
struct Written {
    // The name and answers are bytes in the file's own code page, not UTF-8.
    std::string name;
    std::vector<std::string> answers;
};

// Picks lines by how they begin, without an INI reader: comments, section heads and "CodePage="
// match neither test. Keys are dropped, so only the order of the answers counts.
Written Read(const std::string& path) {
    Written written;
    std::istringstream lines(Contents(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Name=", 0) == 0) {
            written.name = line.substr(5);
        } else if (line.size() > 1 && line[0] == 'a' && line.find('=') != std::string::npos) {
            // Cuts at the first '=', so one inside the answer survives: "a01=x=y" gives "x=y".
            written.answers.push_back(line.substr(line.find('=') + 1));
        }
    }
    return written;
}

// The shipped skins hold every language of data/languages/ as it is now, so a text edited
// without `make skins` fails here rather than on a user's handheld.
TEST(Languages, EveryShippedSkinHoldsTheLanguagesAsTheyAreNow) {
    std::vector<Language> languages;
    std::string error;
    ASSERT_TRUE(ReadLanguages(ORACULIX_SOURCE_DIR "/data/languages", languages, error)) << error;
    const std::string stale = "; run `make skins` to make the skins' language files anew";
    // The element is a std::string, not a const char*, so that the + below joins strings.
    for (const std::string skin : {"default", "vga"}) {
        const std::string folder = ORACULIX_SOURCE_DIR "/skins/" + skin + "/";
        std::set<std::string> shipped;
        for (const auto& entry : std::filesystem::directory_iterator(folder + "languages")) {
            shipped.insert(entry.path().filename().string());
        }
        std::set<std::string> expected;
        for (const Language& language : languages) {
            expected.insert(language.code + ".mui");
        }
        // Comparing whole sets catches both a language without its .mui file and a .mui file left
        // over from a language since removed. The sets also make the order in which the folder is
        // listed irrelevant.
        EXPECT_EQ(shipped, expected) << skin << stale;
        EXPECT_EQ(Contents(folder + "current.mui"), Contents(folder + "languages/en.mui"))
            << skin << ": current.mui is not languages/en.mui" << stale;
        for (const Language& language : languages) {
            const std::string file = skin + "/languages/" + language.code + ".mui";
            const Written written = Read(folder + "languages/" + language.code + ".mui");
            // Each in the code page it states, Windows-1252 without one.
            const UINT codePage =
                device::LanguageCodePage(Contents(folder + "languages/" + language.code + ".mui"));
            std::string name;
            // The source text is UTF-8, so it is converted to the code page of the .mui file
            // before the comparison. A character which that page lacks fails the test here.
            ASSERT_TRUE(skintool::Utf8ToCodePage(codePage, language.name, name)) << language.code;
            EXPECT_EQ(written.name, name) << file << stale;
            // ASSERT, since the loop below indexes written.answers by the source's count and would
            // run past the end of a shorter list.
            ASSERT_EQ(written.answers.size(), language.answers.size()) << file << stale;
            for (std::size_t i = 0; i < language.answers.size(); ++i) {
                std::string answer;
                ASSERT_TRUE(skintool::Utf8ToCodePage(codePage, language.answers[i], answer));
                // The message gives the answer's number from 1 and its line in the .txt file,
                // which is the place to look when the texts differ.
                EXPECT_EQ(written.answers[i], answer)
                    << file << ", answer " << i + 1 << " (" << language.path << ":"
                    << language.lines[i] << ")" << stale;
            }
        }
    }
}

}  // namespace
}  // namespace tools
