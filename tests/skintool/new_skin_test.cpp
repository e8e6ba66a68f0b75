// new --blank and new --screen: a minimal skin of any screen that checks clean, and the
// shipped skin picked by its screen.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "skin_fixture.h"
#include "skintool/formats/bmp_writer.h"

namespace skintool_test {
namespace {

namespace fs = std::filesystem;

// Runs the kit's program (which finds the shipped skins beside itself) with its standard
// output in out.
int Tool(const std::vector<std::string>& args, const std::string& out) {
    std::string command = ORACULIX_SKIN_TOOL;
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    const int status = std::system((command + " > '" + out + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(New, ABlankSkinChecksCleanOnItsScreen) {
    struct Case {
        const char* screen;  // "" for none given
        int width;
        int height;
    };
    const Case cases[] = {
        {"", 240, 320}, {"480x640", 480, 640}, {"320x240", 320, 240}, {"100x100", 100, 100}};
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string made = folder.Host() + "/blank";
        std::vector<std::string> args = {"new", made, "--blank"};
        if (c.screen[0] != '\0') {
            args.insert(args.end(), {"--screen", c.screen});
        }
        ASSERT_EQ(Tool(args, folder.Host() + "/out.txt"), 0) << c.screen;
        const std::string said = ReadHostFile(folder.Host() + "/out.txt");
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(Kit({"check", made, "--screen", size}).out, "0 errors, 0 warnings\n") << c.screen;
        const std::string background = ReadHostFile(made + "/background.bmp");
        ASSERT_GE(background.size(), 26u) << c.screen;
        EXPECT_EQ(static_cast<std::int32_t>(U32At(background, bmp::kWidth)), c.width) << c.screen;
        EXPECT_EQ(static_cast<std::int32_t>(U32At(background, bmp::kHeight)), c.height) << c.screen;
        // One answer, and the screen the program must be told of named where it is not its own.
        std::ifstream answers(made + "/current.mui");
        int count = 0;
        for (std::string line; std::getline(answers, line);) {
            count += line.rfind("a", 0) == 0 && line.find('=') != std::string::npos;
        }
        EXPECT_EQ(count, 1) << c.screen;
        EXPECT_EQ(said.find("oraculix --screen " + size) != std::string::npos, size != "240x320")
            << said;
    }
}

TEST(New, TheScreenPicksTheShippedSkin) {
    TempFolder folder;
    const std::string made = folder.Host() + "/vga";
    ASSERT_EQ(Tool({"new", made, "--screen", "480x640"}, folder.Host() + "/out.txt"), 0);
    // The VGA skin's own files: the same background as the shipped one.
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ReadHostFile(made + "/background.bmp"),
              ReadHostFile(std::string(source) + "/skins/vga/background.bmp"));
}

TEST(New, ScreensItCannotMakeAreUsageErrors) {
    TempFolder folder;
    const std::string made = folder.Host() + "/skin";
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"new", made, "--screen", "320x240"}, "add --blank"},
        {{"new", made, "--vga", "--screen", "480x640"}, "give one"},
        {{"new", made, "--blank", "--screen", "5000x100"}, "--screen takes"},
        {{"new", made, "--blank", "--screen", "0x100"}, "--screen takes"},
        {{"new", made, "--blank", "--screen", "wide"}, "--screen takes"},
    };
    for (const auto& c : cases) {
        const Result result = Kit(c.args);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(made)) << c.message;
    }
}

}  // namespace
}  // namespace skintool_test
