// The Windows installer under wine: installed silently, the installed program runs on the
// installed skin, and the uninstaller takes away everything the installer put there. One
// install per user and one for the machine: a second install goes over the first, in its
// folder; an upgrade takes away what the new version no longer ships; a running copy and a
// downgrade stop an install, which then changes nothing. Two installers of different
// versions are made here from the same script.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/headless_frame.h"
#include "wine/wine_session.h"

namespace wine {
namespace {

constexpr char kUninstallKey[] =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oraculix";
constexpr char kUserUninstallKey[] =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oraculix";
constexpr e2e::Milliseconds kInstallLimit{60000};
constexpr char kInstalled[] = "C:\\Program Files\\Oraculix";

class Installer : public WineSession {
  protected:
    void SetUp() override {
        WineSession::SetUp();
        if (!IsSkipped() && UninstallKeysAreThere()) {
            Clean();
        }
    }
    // Looked up in the prefix's own files: a wine program run before the first install of
    // a new prefix starts its desktop on this test's display, and the windows of later
    // programs then fail to open.
    static bool UninstallKeysAreThere() {
        for (const char* hive : {"system.reg", "user.reg"}) {
            const std::filesystem::path file =
                std::filesystem::path(std::getenv("WINEPREFIX")) / hive;
            if (std::filesystem::exists(file) &&
                e2e::ReadWholeFile(file.string()).find("Uninstall\\\\Oraculix]") !=
                    std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void TearDown() override {
        if (!IsSkipped()) {
            Clean();
        }
        WineSession::TearDown();
    }
    // Every place an install of a test may have written, gone, for the next test.
    void Clean() {
        RunToEnd({"reg", "delete", kUninstallKey, "/f"}, temporary.HostPath("clean.txt"));
        RunToEnd({"reg", "delete", kUserUninstallKey, "/f"}, temporary.HostPath("clean.txt"));
        for (const std::filesystem::path& folder :
             {DriveC() / "Program Files" / "Oraculix", UserPrograms(), DriveC() / "First",
              DriveC() / "Second"}) {
            std::filesystem::remove_all(folder);
        }
        std::filesystem::remove(AllUsersLink());
        std::filesystem::remove(
            UserFolder() / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Oraculix.lnk");
        std::filesystem::remove(Log());
    }
    // The wine prefix's own user.
    static std::filesystem::path UserFolder() {
        for (const auto& entry : std::filesystem::directory_iterator(DriveC() / "users")) {
            if (entry.is_directory() && entry.path().filename() != "Public") {
                return entry.path();
            }
        }
        return DriveC() / "users" / "nobody";
    }
    static std::filesystem::path UserPrograms() {
        return UserFolder() / "AppData/Local/Programs/Oraculix";
    }
    static std::filesystem::path AllUsersLink() {
        return DriveC() / "ProgramData/Microsoft/Windows/Start Menu/Programs/Oraculix.lnk";
    }
    // In %TEMP%, which wine puts in the user's folder itself.
    static std::filesystem::path Log() {
        const std::filesystem::path wineTemp = UserFolder() / "Temp";
        return (std::filesystem::is_directory(wineTemp) ? wineTemp
                                                        : UserFolder() / "AppData/Local/Temp") /
               "oraculix-setup.log";
    }
    // An installer of version made from the installer's script, with skins as they are in
    // skinsFolder; its path, or empty with a failure recorded.
    std::string MakeInstaller(const std::string& version, const std::string& skinsFolder) {
        const std::string out = temporary.HostPath("oraculix-" + version + "-setup.exe");
        const std::string source = ORACULIX_SOURCE_DIR;
        ChildProcess makensis;
        int exitCode = -1;
        const bool made = makensis.Start(ORACULIX_MAKENSIS,
                                         {"-V2", "-DVERSION=" + version,
                                          "-DPROGRAM=" ORACULIX_PROGRAM, "-DSKINS=" + skinsFolder,
                                          "-DICON=" + source + "/data/icons/oraculix.ico",
                                          "-DLICENSE=" + source + "/LICENSE", "-DOUTFILE=" + out,
                                          source + "/data/windows/oraculix.nsi"},
                                         {}, temporary.HostPath("makensis.txt")) &&
                          makensis.WaitForExit(kInstallLimit, exitCode) && exitCode == 0;
        EXPECT_TRUE(made) << OutputOf(temporary.Host(), "makensis.txt");
        return made ? out : std::string();
    }
    // The project's skins with one more language file, which a later version drops.
    std::string SkinsWithExtraLanguage() {
        const std::filesystem::path skins = temporary.HostPath("old-skins");
        std::filesystem::copy(std::string(ORACULIX_SOURCE_DIR) + "/skins", skins,
                              std::filesystem::copy_options::recursive);
        e2e::WriteWholeFile((skins / "default/languages/xx.mui").string(),
                            "[MAIN]\nName=Dropped\n[ANSWERS]\na1=Gone\n");
        return skins.string();
    }
    std::string InstalledVersion(const char* key) {
        const std::string output = temporary.HostPath("version-query.txt");
        std::filesystem::remove(output);
        if (RunToEnd({"reg", "query", key, "/v", "DisplayVersion"}, output) != 0) {
            return {};
        }
        const std::string text = OutputOf(temporary.Host(), "version-query.txt");
        const std::size_t at = text.find("REG_SZ");
        if (at == std::string::npos) {
            return {};
        }
        std::size_t start = text.find_first_not_of(' ', at + 6);
        std::size_t end = text.find_first_of(" \n", start);
        return start == std::string::npos ? std::string() : text.substr(start, end - start);
    }
    std::string LogText() {
        return std::filesystem::exists(Log()) ? e2e::ReadWholeFile(Log().string()) : std::string();
    }
    // Runs a Windows program to its end; its exit code, or -1 when it did not end in time.
    int RunToEnd(const std::vector<std::string>& words, const std::string& output) {
        ChildProcess process;
        if (!process.Start(kWine, words, WineEnvironment(x.Name()), output)) {
            return -1;
        }
        int exitCode = -1;
        return process.WaitForExit(kInstallLimit, exitCode) ? exitCode : -1;
    }
    bool UninstallKeyExists(const char* key = kUninstallKey) {
        return RunToEnd({"reg", "query", key}, temporary.HostPath("reg.txt")) == 0;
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
    ASSERT_NE(window, 0u) << OutputOf(temporary.Host(), "program.txt");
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

TEST_F(Installer, ASecondInstallGoesOverTheFirstInItsFolder) {
    ASSERT_EQ(RunToEnd({ORACULIX_WINDOWS_INSTALLER, "/S", "/D=C:\\First"},
                       temporary.HostPath("first.txt")),
              0);
    ASSERT_TRUE(std::filesystem::is_regular_file(DriveC() / "First/oraculix.exe"));
    ASSERT_EQ(RunToEnd({ORACULIX_WINDOWS_INSTALLER, "/S", "/D=C:\\Second"},
                       temporary.HostPath("second.txt")),
              0);
    EXPECT_FALSE(std::filesystem::exists(DriveC() / "Second"));
    EXPECT_TRUE(std::filesystem::is_regular_file(DriveC() / "First/oraculix.exe"));

    // An uninstaller that is not the registered install's leaves the key and the entry.
    std::filesystem::create_directories(DriveC() / "Second");
    std::filesystem::copy_file(DriveC() / "First/uninstall.exe", DriveC() / "Second/uninstall.exe");
    EXPECT_EQ(RunToEnd({"C:\\Second\\uninstall.exe", "/S", "_?=C:\\Second"},
                       temporary.HostPath("stray.txt")),
              0);
    EXPECT_TRUE(UninstallKeyExists());
    EXPECT_TRUE(std::filesystem::is_regular_file(AllUsersLink()));
    EXPECT_TRUE(std::filesystem::is_regular_file(DriveC() / "First/oraculix.exe"));
}

TEST_F(Installer, AnUpgradeDropsWhatTheNewVersionNoLongerShipsAndADowngradeAsks) {
    const std::string old = MakeInstaller("0.1", SkinsWithExtraLanguage());
    ASSERT_FALSE(old.empty());
    const std::filesystem::path dropped =
        DriveC() / "Program Files/Oraculix/skins/default/languages/xx.mui";
    ASSERT_EQ(RunToEnd({old, "/S"}, temporary.HostPath("old.txt")), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(dropped));
    EXPECT_EQ(InstalledVersion(kUninstallKey), "0.1");

    ASSERT_EQ(RunToEnd({ORACULIX_WINDOWS_INSTALLER, "/S"}, temporary.HostPath("new.txt")), 0);
    EXPECT_FALSE(std::filesystem::exists(dropped));
    EXPECT_EQ(InstalledVersion(kUninstallKey), ORACULIX_VERSION_TEXT);
    const std::string program = std::string(kInstalled) + "\\oraculix.exe";
    EXPECT_EQ(RunToEnd({program, "--language"}, temporary.HostPath("languages.txt")), 0);
    EXPECT_EQ(OutputOf(temporary.Host(), "languages.txt").find("Dropped"), std::string::npos);

    // Silent, an older version does not replace a newer one, but with /FORCE.
    EXPECT_NE(RunToEnd({old, "/S"}, temporary.HostPath("down.txt")), 0);
    EXPECT_EQ(InstalledVersion(kUninstallKey), ORACULIX_VERSION_TEXT);
    EXPECT_FALSE(std::filesystem::exists(dropped));
    EXPECT_NE(LogText().find("without /FORCE"), std::string::npos) << LogText();
    EXPECT_EQ(RunToEnd({old, "/S", "/FORCE"}, temporary.HostPath("forced.txt")), 0);
    EXPECT_EQ(InstalledVersion(kUninstallKey), "0.1");
}

TEST_F(Installer, ARunningCopyIsClosedOrTheInstallAndUninstallChangeNothing) {
    const std::string old = MakeInstaller("0.1", std::string(ORACULIX_SOURCE_DIR) + "/skins");
    ASSERT_FALSE(old.empty());
    // A folder without spaces: the uninstaller takes its folder (_?=, which makes it run
    // where it is and end with its own code) only unquoted.
    ASSERT_EQ(RunToEnd({old, "/S", "/D=C:\\First"}, temporary.HostPath("old.txt")), 0);
    const std::string program = "C:\\First\\oraculix.exe";
    const std::filesystem::path exe = DriveC() / "First/oraculix.exe";

    // A copy that answers is asked to close, and closes.
    {
        ChildProcess running;
        ASSERT_TRUE(running.Start(kWine, {program}, WineEnvironment(x.Name()),
                                  temporary.HostPath("answering.txt")));
        ASSERT_NE(WaitForAnyWindow(running), 0u);
        EXPECT_EQ(RunToEnd({ORACULIX_WINDOWS_INSTALLER, "/S"}, temporary.HostPath("up.txt")), 0);
        int exitCode = -1;
        EXPECT_TRUE(running.WaitForExit(e2e::kExitLimit, exitCode));
        EXPECT_EQ(InstalledVersion(kUninstallKey), ORACULIX_VERSION_TEXT);
    }

    // A copy that does not answer (stopped) stops the upgrade and the uninstall.
    ASSERT_EQ(RunToEnd({old, "/S", "/FORCE"}, temporary.HostPath("again.txt")), 0);
    const auto reinstalled = std::filesystem::last_write_time(exe);
    ChildProcess stopped;
    ASSERT_TRUE(stopped.Start(kWine, {program}, WineEnvironment(x.Name()),
                              temporary.HostPath("stopped.txt")));
    ASSERT_NE(WaitForAnyWindow(stopped), 0u);
    ASSERT_EQ(kill(stopped.Pid(), SIGSTOP), 0);
    EXPECT_NE(RunToEnd({ORACULIX_WINDOWS_INSTALLER, "/S"}, temporary.HostPath("blocked.txt")), 0);
    EXPECT_EQ(InstalledVersion(kUninstallKey), "0.1");
    EXPECT_EQ(std::filesystem::last_write_time(exe), reinstalled);
    EXPECT_NE(LogText().find("Oraculix is running"), std::string::npos) << LogText();

    EXPECT_NE(RunToEnd({"C:\\First\\uninstall.exe", "/S", "_?=C:\\First"},
                       temporary.HostPath("blocked-uninstall.txt")),
              0);
    EXPECT_TRUE(UninstallKeyExists());
    EXPECT_TRUE(std::filesystem::is_regular_file(exe));
    EXPECT_TRUE(std::filesystem::is_regular_file(AllUsersLink()));
    kill(stopped.Pid(), SIGCONT);
}

TEST_F(Installer, ForTheUserAloneInstallsInItsOwnFoldersAndKey) {
    ASSERT_EQ(RunToEnd({ORACULIX_WINDOWS_INSTALLER, "/S", "/CurrentUser"},
                       temporary.HostPath("user.txt")),
              0);
    EXPECT_TRUE(std::filesystem::is_regular_file(UserPrograms() / "oraculix.exe"));
    EXPECT_TRUE(std::filesystem::is_regular_file(
        UserFolder() / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Oraculix.lnk"));
    EXPECT_TRUE(UninstallKeyExists(kUserUninstallKey));
    EXPECT_FALSE(UninstallKeyExists(kUninstallKey));
    EXPECT_FALSE(std::filesystem::exists(DriveC() / "Program Files/Oraculix"));
    const std::string query = temporary.HostPath("size.txt");
    ASSERT_EQ(RunToEnd({"reg", "query", kUserUninstallKey, "/v", "EstimatedSize"}, query), 0);
    EXPECT_NE(OutputOf(temporary.Host(), "size.txt").find("REG_DWORD"), std::string::npos);

    ASSERT_EQ(RunToEnd({(UserPrograms() / "uninstall.exe").string(), "/S"},
                       temporary.HostPath("uninstall.txt")),
              0);
    EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(UserPrograms()); }, kInstallLimit));
    EXPECT_FALSE(UninstallKeyExists(kUserUninstallKey));
}

}  // namespace
}  // namespace wine
