// The Windows installer under wine: installed silently, the installed program runs on the
// installed skin, and the uninstaller takes away everything the installer put there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/headless_frame.h"
#include "wine/wine_session.h"

namespace wine {
namespace {

constexpr char kUninstallKey[] =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oraculix";
constexpr e2e::Milliseconds kInstallLimit{60000};

class Installer : public WineSession {
  protected:
    // Runs a Windows program to its end; its exit code, or -1 when it did not end in time.
    int RunToEnd(const std::vector<std::string>& words, const std::string& output) {
        ChildProcess process;
        if (!process.Start(kWine, words, WineEnvironment(x.Name()), output)) {
            return -1;
        }
        int exitCode = -1;
        return process.WaitForExit(kInstallLimit, exitCode) ? exitCode : -1;
    }
    bool UninstallKeyExists() {
        return RunToEnd({"reg", "query", kUninstallKey}, temporary.HostPath("reg.txt")) == 0;
    }
    static std::filesystem::path DriveC() {
        return std::filesystem::path(std::getenv("WINEPREFIX")) / "drive_c";
    }
};

TEST_F(Installer, InstallsSilentlyRunsAndUninstallsLeavingNothing) {
    ASSERT_TRUE(std::filesystem::is_regular_file(ORACULIX_WINDOWS_INSTALLER))
        << "make windows-installer makes " << ORACULIX_WINDOWS_INSTALLER;
    const std::filesystem::path folder = DriveC() / "Program Files" / "Oraculix";
    const std::filesystem::path link =
        DriveC() / "ProgramData/Microsoft/Windows/Start Menu/Programs/Oraculix.lnk";
    ASSERT_FALSE(std::filesystem::exists(folder));
    ASSERT_EQ(RunToEnd({ORACULIX_WINDOWS_INSTALLER, "/S"}, temporary.HostPath("install.txt")), 0);

    for (const char* file : {"oraculix.exe", "uninstall.exe", "skins/default/OraculixMainForm.ini",
                             "skins/default/answer.wav", "skins/vga/OraculixMainForm.ini"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / file)) << file;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(link));
    EXPECT_TRUE(UninstallKeyExists());

    // The installed program reads the installed skin: its first frame is the default skin's.
    const std::string program = "C:\\Program Files\\Oraculix\\oraculix.exe";
    EXPECT_EQ(RunToEnd({program, "--version"}, temporary.HostPath("version.txt")), 0);
    EXPECT_EQ(OutputOf(temporary.Host(), "version.txt"),
              std::string("oraculix ") + ORACULIX_VERSION_TEXT + "\n");
    ChildProcess running;
    ASSERT_TRUE(running.Start(kWine, {program}, WineEnvironment(x.Name()),
                              temporary.HostPath("program.txt")));
    const Window window = WaitForAnyWindow(running);
    ASSERT_NE(window, 0u);
    const std::vector<std::uint16_t> expected =
        e2e::HeadlessFirstFrame((folder / "skins/default").string(), 240, 320);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(WaitForPixels(window, [&](const Capture& c) {
        return e2e::CountMismatches(c, 240, 320, [&](int px, int py) {
                   return expected[static_cast<std::size_t>(py) * 240 + px];
               }) == 0;
    })) << Describe(window);
    x.RequestClose(window);
    ExpectExitZero(running);

    // The uninstaller runs on from a copy of itself, and is done when the folder is gone.
    ASSERT_EQ(RunToEnd({"C:\\Program Files\\Oraculix\\uninstall.exe", "/S"},
                       temporary.HostPath("uninstall.txt")),
              0);
    EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(folder); }, kInstallLimit));
    EXPECT_FALSE(std::filesystem::exists(link));
    EXPECT_FALSE(UninstallKeyExists());
}

}  // namespace
}  // namespace wine
