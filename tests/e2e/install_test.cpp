// The program as a packager installs it: `cmake --install` into a fresh prefix gives the layout
// every Linux program has, the installed program shows the installed skin in the user's
// language with the user's own files over it, and uninstall removes what the last install put
// in place, wherever that was, leaving nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/headless_frame.h"
#include "e2e/session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

int RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& changes, const std::string& output) {
    ChildProcess child;
    int exitCode = -1;
    if (!child.Start(program, arguments, changes, output) ||
        !child.WaitForExit(Milliseconds(60000), exitCode)) {
        return -1;
    }
    return exitCode;
}

class Installed : public Session {
  protected:
    void Install() {
        prefix = temporary.HostPath("prefix");
        fs::create_directories(prefix + "/share");
        WriteWholeFile(prefix + "/share/keep.txt", "not ours");
        InstallUnder("");
        skins = prefix + "/share/oraculix/skins";
    }

    // Installs into prefix, under the folder destination when one is given (DESTDIR), run
    // from the folder from when one is given (where a relative destination lies).
    void InstallUnder(const std::string& destination, const std::string& from = "") {
        const std::string said = temporary.HostPath("install.txt");
        const std::vector<std::string> install = {"--install", ORACULIX_BUILD_DIR, "--prefix",
                                                  prefix};
        ASSERT_EQ(from.empty() ? RunToEnd("cmake", install, {{"DESTDIR", destination}}, said)
                               : RunToEnd("sh",
                                          {"-c", "cd \"$0\" && exec cmake \"$@\"", from, install[0],
                                           install[1], install[2], install[3]},
                                          {{"DESTDIR", destination}}, said),
                  0)
            << ReadWholeFile(said);
    }

    // Runs the uninstaller as `make uninstall` does; its exit code, and what it said in said.
    int Uninstall(std::string& said) {
        const std::string output = temporary.HostPath("uninstall.txt");
        std::filesystem::remove(output);
        const int exitCode =
            RunToEnd("sh", {ORACULIX_SOURCE_DIR "/scripts/uninstall.sh", ORACULIX_BUILD_DIR},
                     {{"DESTDIR", ""}}, output);
        said = ReadWholeFile(output);
        return exitCode;
    }

    // A copy of an installed skin whose current.mui is the language's file.
    std::string SkinIn(const std::string& skin, const std::string& language) {
        const std::string folder = temporary.HostPath("expected-" + skin + "-" + language);
        fs::copy(skins + "/" + skin, folder, fs::copy_options::recursive);
        fs::copy_file(folder + "/languages/" + language + ".mui", folder + "/current.mui",
                      fs::copy_options::overwrite_existing);
        return folder;
    }

    // Starts the installed program and expects the first frame the system composes for the
    // skin in expectedFolder.
    void ExpectShows(const std::string& what, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& changes,
                     const std::string& expectedFolder, int width, int height) {
        SCOPED_TRACE(what);
        const std::vector<std::uint16_t> expected =
            HeadlessFirstFrame(expectedFolder, width, height);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(width * height));
        ChildProcess program;
        ASSERT_TRUE(program.Start(prefix + "/bin/oraculix", arguments,
                                  Environment(temporary.Host(), changes),
                                  OutputFile(temporary.Host())));
        const Window window = WaitForWindow(program);
        ASSERT_NE(window, 0u);
        const auto pixel = [&](int px, int py) { return expected[py * width + px]; };
        EXPECT_TRUE(WaitForPixels(
            window,
            [&](const Capture& c) { return CountMismatches(c, width, height, pixel) == 0; }))
            << CountMismatches(x.Grab(window), width, height, pixel)
            << " pixels differ from the composed frame";
        x.RequestClose(window);
        ExpectExitZero(program);
    }

    std::string prefix;
    std::string skins;
};

TEST_F(Installed, LayoutProgramLanguagesUserFolderAndUninstall) {
    Install();
    std::vector<std::string> files = {
        "bin/oraculix",
        "share/oraculix/skins/default/current.mui",
        "share/oraculix/skins/default/languages/de.mui",
        "share/oraculix/skins/vga/background.bmp",
        "share/applications/" ORACULIX_APP_ID ".desktop",
        "share/metainfo/" ORACULIX_APP_ID ".metainfo.xml",
        "share/man/man1/oraculix.1.gz",
        "share/doc/oraculix/LICENSE",
        "share/doc/oraculix/DejaVu-fonts.txt",
        "share/doc/oraculix/copyright",
    };
    for (const char* size : {"16", "32", "48", "64", "128", "256"}) {
        files.push_back(std::string("share/icons/hicolor/") + size + "x" + size +
                        "/apps/oraculix.png");
    }
    if (ORACULIX_HAS_SKIN_KIT) {
        files.insert(files.end(), {"bin/oraculix-skin", "share/man/man1/oraculix-skin.1.gz"});
    }
    for (const std::string& file : files) {
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    }

    const std::string data = temporary.HostPath("data");
    const std::string user = data + "/oraculix";
    const std::map<std::string, std::string> german = {{"LANG", "de_DE.UTF-8"}};
    ExpectShows("no locale", {}, {}, skins + "/default", 240, 320);
    ExpectShows("German locale", {}, german, SkinIn("default", "de"), 240, 320);
    ExpectShows("VGA screen", {"--screen", "480x640"}, german, SkinIn("vga", "de"), 480, 640);
    fs::create_directories(user);
    fs::copy_file(skins + "/default/languages/fr.mui", user + "/current.mui");
    ExpectShows("the user's own current.mui", {}, german, SkinIn("default", "fr"), 240, 320);
    const std::string own = SkinIn("default", "es");
    ExpectShows("--skin", {"--skin", own}, german, own, 240, 320);

    // --language keeps the choice in the user's folder; auto gives the locale back.
    const std::string said = temporary.HostPath("language.txt");
    EXPECT_EQ(RunToEnd(prefix + "/bin/oraculix", {"--language", "es"},
                       Environment(temporary.Host(), german), said),
              0);
    EXPECT_EQ(ReadWholeFile(user + "/current.mui"),
              ReadWholeFile(skins + "/default/languages/es.mui"));
    EXPECT_EQ(RunToEnd(prefix + "/bin/oraculix", {"--language", "auto"},
                       Environment(temporary.Host(), german), said),
              0);
    EXPECT_FALSE(fs::exists(user + "/current.mui"));
    EXPECT_NE(ReadWholeFile(said).find("Language: Deutsch (de)"), std::string::npos)
        << ReadWholeFile(said);

    // A staged install since, as a packager makes one: uninstall removes the staged files,
    // where they really went, and leaves the live ones alone; while one of them is not the file
    // installed it refuses in one line and removes nothing.
    const std::string stage = temporary.HostPath("stage");
    InstallUnder(stage);
    const std::string staged = stage + prefix;
    const std::string license = staged + "/share/doc/oraculix/LICENSE";
    const std::string installed = ReadWholeFile(license);
    WriteWholeFile(license, installed + "changed since");
    std::string removal;
    EXPECT_EQ(Uninstall(removal), 1);
    EXPECT_EQ(removal, "uninstall: " + license +
                           " is not the file the last install put there; nothing removed\n");
    EXPECT_TRUE(fs::is_regular_file(staged + "/bin/oraculix"));
    WriteWholeFile(license, installed);
    EXPECT_EQ(Uninstall(removal), 0) << removal;
    EXPECT_FALSE(fs::exists(stage)) << "the staged copy is left";
    for (const std::string& file : files) {
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file))
            << file << " removed from the live copy";
    }
    EXPECT_EQ(Uninstall(removal), 1);
    EXPECT_NE(removal.find("uninstall: nothing to remove"), std::string::npos) << removal;

    // A destination named relative to the folder the install runs in (`make install
    // DESTDIR=stage`) is noted where it lies: uninstall, run from elsewhere, removes it and the
    // folders it made.
    InstallUnder("relative/stage", temporary.Host());
    const std::string relative = temporary.HostPath("relative");
    EXPECT_TRUE(fs::is_regular_file(relative + "/stage" + prefix + "/bin/oraculix"));
    EXPECT_EQ(Uninstall(removal), 0) << removal;
    EXPECT_FALSE(fs::exists(relative)) << removal;

    // The live copy installed once more is the last install, which uninstall removes whole.
    InstallUnder("");
    ASSERT_EQ(Uninstall(removal), 0) << removal;
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix)) {
        left.push_back(entry.path().string().substr(prefix.size()));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"/share", "/share/keep.txt"}));
}

}  // namespace
}  // namespace e2e
