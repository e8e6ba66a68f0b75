// `make skins` as a translator meets it: the generators run on a copy of the tree, and one bad
// language fails the run with its file, line and cause, leaving every file as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/skin_files.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every file under root, by its path relative to root.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), root).string()] = Contents(entry.path());
        }
    }
    return files;
}

// The parts of the source tree make-skins.sh reads and writes, copied under root.
void CopyTree(const fs::path& root) {
    const fs::path source = ORACULIX_SOURCE_DIR;
    for (const char* part : {"tools/make-skins.sh", "data/languages", "data/icons", "skins/default",
                             "skins/vga", "src/device/backends/sdl/window_icon.inc"}) {
        fs::create_directories((root / part).parent_path());
        fs::copy(source / part, root / part, fs::copy_options::recursive);
    }
}

TEST(MakeSkins, ABadLanguageNamesFileLineAndCauseAndChangesNothing) {
    testing_support::TempFolder folder;
    const fs::path root = folder.Host();
    CopyTree(root);
    const std::string english = Contents(root / "data/languages/en.txt");
    // A letter of no code page the program draws on the fifth line (the second answer) ...
    std::string foreign = english;
    const std::size_t second = foreign.find('\n', foreign.find("\n\n") + 2) + 1;
    foreign.replace(second, foreign.find('\n', second) - second, "\xE3\x81\xAF\xE3\x81\x84");
    folder.Write("data/languages/xx.txt", foreign);
    // ... and a language one answer short.
    folder.Write("data/languages/yy.txt",
                 english.substr(0, english.rfind('\n', english.size() - 2) + 1));
    // A language file of the author's own, which the generators do not know.
    folder.Write("skins/default/languages/mine.mui", "[MAIN]\nName=Mine\n");
    const auto before = Snapshot(root);

    const std::string err = (root / "err.txt").string();
    const std::string command = "bash " + (root / "tools/make-skins.sh").string() + " " +
                                ORACULIX_GENERATORS + " > /dev/null 2> " + err;
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string said = Contents(err);
    fs::remove(err);
    const std::string languages = (root / "data/languages/").string();
    for (const std::string& expected :
         {languages + "xx.txt:5: no code page the program supports holds `\xE3\x81\xAF` and "
                      "`\xE3\x81\x84`",
          languages + "yy.txt:", "answers end here, but " + languages + "en.txt has",
          std::string("make-skins: failed: default: make_languages"),
          std::string("make-skins: no file was changed")}) {
        EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
    }
    EXPECT_EQ(said.find("do not fit the ball"), std::string::npos) << said;
    EXPECT_TRUE(Snapshot(root) == before) << "make-skins changed files";
}

}  // namespace
}  // namespace tools
