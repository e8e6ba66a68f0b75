// The portable zip as a user unpacks and starts it: no install, the skin beside the program,
// the language from the locale and the user's own choice kept in the copy's user folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "wine/wine_session.h"

namespace wine {
namespace {

constexpr char kCopy[] = "oraculix-" ORACULIX_VERSION_TEXT "-portable";

class PortableCopy : public WineSession {
  protected:
    // The zip unpacked into the test's folder; the folder of its program, or empty.
    std::string Unpacked() {
        ChildProcess unzip;
        const std::string into = temporary.HostPath("unpacked");
        if (!unzip.Start("/usr/bin/unzip", {"-q", ORACULIX_PORTABLE_ZIP, "-d", into}, {},
                         temporary.HostPath("unzip.txt"))) {
            return {};
        }
        int exitCode = -1;
        if (!unzip.WaitForExit(e2e::kExitLimit, exitCode) || exitCode != 0) {
            return {};
        }
        return into + "/" + kCopy;
    }
    // What the copy says to arguments under the locale, and its exit code.
    std::string Say(const std::string& folder, const std::string& locale,
                    const std::vector<std::string>& arguments, int& exitCode) {
        std::filesystem::remove(OutputFile(folder));
        ChildProcess program;
        exitCode = -1;
        if (!StartWindows(program, folder, {{"LANG", locale}, {"LC_ALL", locale}}, arguments) ||
            !program.WaitForExit(e2e::kExitLimit, exitCode)) {
            return {};
        }
        return OutputOf(folder);
    }
};

TEST_F(PortableCopy, FollowsTheLocaleAndKeepsTheLanguageChosenBesideIt) {
    ASSERT_TRUE(std::filesystem::is_regular_file(ORACULIX_PORTABLE_ZIP))
        << "make windows-installer makes " << ORACULIX_PORTABLE_ZIP;
    const std::string folder = Unpacked();
    ASSERT_FALSE(folder.empty()) << e2e::ReadWholeFile(temporary.HostPath("unzip.txt"));
    const std::string shipped = e2e::ReadWholeFile(folder + "/current.mui");
    int exitCode = -1;

    std::string said = Say(folder, "de_DE.UTF-8", {"--language"}, exitCode);
    EXPECT_EQ(exitCode, 0) << said;
    EXPECT_NE(said.find("* de   Deutsch\n"), std::string::npos) << said;
    said = Say(folder, "en_US.UTF-8", {"--language"}, exitCode);
    EXPECT_NE(said.find("* en "), std::string::npos) << said;

    said = Say(folder, "de_DE.UTF-8", {"--language", "fr"}, exitCode);
    EXPECT_EQ(exitCode, 0) << said;
    EXPECT_NE(said.find("Kept in "), std::string::npos) << said;
    EXPECT_NE(said.find("\\user\\current.mui, this copy's own folder beside the program\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(e2e::ReadWholeFile(folder + "/user/current.mui"),
              e2e::ReadWholeFile(folder + "/languages/fr.mui"));
    EXPECT_EQ(e2e::ReadWholeFile(folder + "/current.mui"), shipped);
    said = Say(folder, "de_DE.UTF-8", {"--language"}, exitCode);
    EXPECT_NE(said.find("* fr "), std::string::npos) << said;

    said = Say(folder, "de_DE.UTF-8", {"--language", "auto"}, exitCode);
    EXPECT_EQ(exitCode, 0) << said;
    EXPECT_FALSE(std::filesystem::exists(folder + "/user/current.mui"));
    said = Say(folder, "de_DE.UTF-8", {"--language"}, exitCode);
    EXPECT_NE(said.find("* de "), std::string::npos) << said;
    EXPECT_EQ(e2e::ReadWholeFile(folder + "/current.mui"), shipped);
}

}  // namespace
}  // namespace wine
