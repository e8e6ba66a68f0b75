// The program as a packager installs it: `cmake --install` into a fresh prefix gives the layout
// every Linux program has, the installed program shows the installed skin in the user's
// language with the user's own files over it, and uninstall removes what the install into a
// root put in place, wherever that was, leaving nothing behind and touching nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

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

    // Runs the uninstaller as `make uninstall DESTDIR=destination PREFIX=prefix` does, under
    // the command wrapper when one is given; its exit code, and what it said in said.
    int Uninstall(std::string& said, const std::string& destination = "",
                  std::vector<std::string> wrapper = {}) {
        const std::string output = temporary.HostPath("uninstall.txt");
        std::filesystem::remove(output);
        wrapper.insert(wrapper.end(), {"sh", ORACULIX_SOURCE_DIR "/scripts/uninstall.sh",
                                       ORACULIX_BUILD_DIR, prefix});
        const std::string program = wrapper.front();
        wrapper.erase(wrapper.begin());
        const int exitCode = RunToEnd(program, wrapper, {{"DESTDIR", destination}}, output);
        said = ReadWholeFile(output);
        return exitCode;
    }

    // The record of the install into root, without its extension (.files, .folders); empty
    // when the build holds none.
    static std::string RecordOf(const std::string& root) {
        const fs::path records = fs::path(ORACULIX_BUILD_DIR) / "installs";
        if (!fs::is_directory(records)) {
            return "";
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(records)) {
            const std::string path = entry.path().string();
            if (entry.path().extension() == ".files" &&
                ReadWholeFile(path).rfind("root " + root + "\n", 0) == 0) {
                return path.substr(0, path.size() - std::string(".files").size());
            }
        }
        return "";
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

    // A staged install since, as a packager makes one, has a record of its own: uninstall
    // removes the staged files, where they really went, and leaves the live ones alone; while
    // one of them is not the file installed it refuses in one line and removes nothing.
    const std::string stage = temporary.HostPath("stage");
    InstallUnder(stage);
    const std::string staged = stage + prefix;
    const std::string license = staged + "/share/doc/oraculix/LICENSE";
    const std::string installed = ReadWholeFile(license);
    WriteWholeFile(license, installed + "changed since");
    std::string removal;
    EXPECT_EQ(Uninstall(removal, stage), 1);
    EXPECT_EQ(removal, "uninstall: " + license +
                           " is not the file the last install put there; nothing removed\n");
    EXPECT_TRUE(fs::is_regular_file(staged + "/bin/oraculix"));
    WriteWholeFile(license, installed);
    EXPECT_EQ(Uninstall(removal, stage), 0) << removal;
    EXPECT_FALSE(fs::exists(stage)) << "the staged copy is left";
    for (const std::string& file : files) {
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file))
            << file << " removed from the live copy";
    }
    // The build holds the live install's record (and those of other tests running beside).
    EXPECT_EQ(Uninstall(removal, stage), 1);
    EXPECT_EQ(removal.rfind("uninstall: nothing to remove: " ORACULIX_BUILD_DIR
                            " holds no install into " +
                                staged + " (it holds ",
                            0),
              0u)
        << removal;
    EXPECT_NE(removal.find(prefix), std::string::npos) << removal;

    // A destination named relative to the folder the install runs in (`make install
    // DESTDIR=stage`) is noted where it lies: uninstall, run from elsewhere and given it where
    // it lies, removes it and the folders it made.
    InstallUnder("relative/stage", temporary.Host());
    const std::string relative = temporary.HostPath("relative");
    EXPECT_TRUE(fs::is_regular_file(relative + "/stage" + prefix + "/bin/oraculix"));
    EXPECT_EQ(Uninstall(removal, relative + "/stage"), 0) << removal;
    EXPECT_FALSE(fs::exists(relative)) << removal;

    // The first install of all is still on record after the two since, and uninstall removes
    // it whole.
    ASSERT_EQ(Uninstall(removal), 0) << removal;
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix)) {
        left.push_back(entry.path().string().substr(prefix.size()));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"/share", "/share/keep.txt"}));
    EXPECT_EQ(RecordOf(prefix), "") << "the record outlives its install";
}

// Installs from one build into several roots are uninstalled side by side (a packager's
// staged builds, tests): the record of another root, removed by its own uninstall between
// this one's listing of the records and its reading of that one, is no longer there to
// name, and no fault of this uninstall. Its reading is made to fail as the removal would.
TEST_F(Installed, AnotherRootsRecordGoneMidwayIsLeftOut) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh test)";
    }
    Install();
    const std::string stage = temporary.HostPath("stage");
    InstallUnder(stage);
    const std::string staged = RecordOf(stage + prefix);
    ASSERT_NE(staged, "");
    const std::vector<std::string> goneOnRead = {"strace",
                                                 "-f",
                                                 "-qq",
                                                 "-o",
                                                 "/dev/null",
                                                 "-P",
                                                 staged + ".files",
                                                 "-e",
                                                 "inject=openat:error=ENOENT"};
    std::string removal;
    const std::string nowhere = temporary.HostPath("nowhere");
    EXPECT_EQ(Uninstall(removal, nowhere, goneOnRead), 1);
    EXPECT_EQ(removal.rfind("uninstall: nothing to remove: " ORACULIX_BUILD_DIR
                            " holds no install into " +
                                nowhere + prefix + " (it holds ",
                            0),
              0u)
        << removal;
    EXPECT_NE(removal.find(prefix), std::string::npos) << removal;
    EXPECT_EQ(removal.find(stage), std::string::npos) << removal;

    EXPECT_EQ(Uninstall(removal, "", goneOnRead), 0) << removal;
    EXPECT_FALSE(fs::exists(prefix + "/bin/oraculix")) << removal;
    EXPECT_TRUE(fs::is_regular_file(stage + prefix + "/bin/oraculix"));
    EXPECT_EQ(Uninstall(removal, stage), 0) << removal;
    EXPECT_FALSE(fs::exists(stage)) << removal;
}

// The record lies in the build folder, which whoever built may change, also when root runs
// the uninstall; the installed folders may have changed since. Uninstall removes only regular
// files below the install's root, reached through the folders the install made, and refuses
// anything else in one line, removing nothing.
TEST_F(Installed, UninstallRemovesNothingOutsideTheInstall) {
    struct Case {
        const char* what;
        // Changes the record or the installed tree; returns the file uninstall must keep.
        std::function<std::string(const std::string& record)> change;
        // What uninstall says.
        std::function<std::string()> said;
        bool onlyAsRoot = false;  // the check that holds when root runs the uninstall
    };
    const auto hashLine = [](const std::string& file) {
        const std::string output = file + ".sum";
        RunToEnd("sh", {"-c", "sha256sum <\"$0\" | cut -d' ' -f1 | tr -d '\\n'", file}, {}, output);
        const std::string hash = ReadWholeFile(output);
        fs::remove(output);
        return hash + "  ";
    };
    const std::string host = temporary.Host();
    std::string physical;  // the root with its links resolved, as the install saw it
    const auto outsider = [&] {
        const std::string victim = temporary.HostPath("victim.txt");
        WriteWholeFile(victim, "a file of the user's own");
        return victim;
    };
    const std::vector<Case> cases = {
        {"a line naming a file outside the root",
         [&](const std::string& record) {
             const std::string victim = outsider();
             WriteWholeFile(record + ".files",
                            ReadWholeFile(record + ".files") + hashLine(victim) + victim + "\n");
             return victim;
         },
         [&] { return host + "/victim.txt lies outside the install's root " + host + "/prefix"; }},
        {"a line climbing out of the root",
         [&](const std::string& record) {
             const std::string victim = outsider();
             WriteWholeFile(record + ".files", ReadWholeFile(record + ".files") + hashLine(victim) +
                                                   prefix + "/../victim.txt\n");
             return victim;
         },
         [&] { return prefix + "/../victim.txt lies outside the install's root " + prefix; }},
        {"a folder line outside the root",
         [&](const std::string& record) {
             const std::string empty = temporary.HostPath("empty");
             fs::create_directory(empty);
             WriteWholeFile(record + ".folders", ReadWholeFile(record + ".folders") + empty + "\n");
             return empty;
         },
         [&] { return host + "/empty lies outside the install's root " + prefix; }},
        {"an installed folder replaced by a link",
         [&](const std::string&) {
             const std::string elsewhere = temporary.HostPath("elsewhere");
             const std::string docs = prefix + "/share/doc/oraculix";
             fs::copy(docs, elsewhere);
             fs::remove_all(docs);
             fs::create_directory_symlink(elsewhere, docs);
             return elsewhere + "/LICENSE";
         },
         [&] { return prefix + "/share/doc/oraculix is a link the install did not make"; }},
        {"the root replaced by a link",
         [&](const std::string&) {
             const std::string elsewhere = temporary.HostPath("elsewhere");
             fs::rename(prefix, elsewhere);
             fs::create_directory_symlink(elsewhere, prefix);
             return elsewhere + "/bin/oraculix";
         },
         [&] {
             return prefix + " now leads to " + fs::canonical(host + "/elsewhere").string() +
                    ", not to " + physical + " where the install went";
         }},
        {"a record root does not own, uninstalled as root",
         [&](const std::string& record) {
             RunToEnd("chown", {"65534", record + ".files"}, {}, temporary.HostPath("chown.txt"));
             return prefix + "/bin/oraculix";
         },
         [&] { return RecordOf(prefix) + ".files is not root's own, so it may name any file"; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onlyAsRoot && geteuid() != 0) {
            continue;
        }
        Install();
        const std::string record = RecordOf(prefix);
        ASSERT_NE(record, "");
        physical = fs::canonical(prefix).string();
        const std::string kept = c.change(record);
        std::string removal;
        EXPECT_EQ(Uninstall(removal), 1);
        EXPECT_EQ(removal, "uninstall: " + c.said() + "; nothing removed\n");
        EXPECT_TRUE(fs::exists(kept)) << kept;
        EXPECT_TRUE(fs::is_regular_file(prefix + "/bin/oraculix"));
        for (const char* extension : {".files", ".folders"}) {
            fs::remove(record + extension);
        }
        for (const char* folder : {"prefix", "elsewhere", "empty"}) {
            fs::remove_all(temporary.HostPath(folder));
        }
    }
}

// A root whose name would break the record's lines (a line break) or CMake's lists (a
// semicolon) is refused before anything is installed.
TEST_F(Installed, RootTheRecordCannotHoldIsRefused) {
    prefix = temporary.HostPath("prefix");
    for (const char* destination : {"line\nbreak", "semi;colon"}) {
        SCOPED_TRACE(destination);
        const std::string said = temporary.HostPath("install.txt");
        EXPECT_NE(RunToEnd("cmake", {"--install", ORACULIX_BUILD_DIR, "--prefix", prefix},
                           {{"DESTDIR", temporary.HostPath(destination)}}, said),
                  0);
        std::string shown = temporary.HostPath(destination);
        if (const std::size_t at = shown.find('\n'); at != std::string::npos) {
            shown.replace(at, 1, "\\n");
        }
        EXPECT_NE(ReadWholeFile(said).find(" install: DESTDIR \"" + shown +
                                           "\" holds a line break or a semicolon, which the "
                                           "uninstall record cannot hold; nothing installed\n"),
                  std::string::npos)
            << ReadWholeFile(said);
        EXPECT_FALSE(fs::exists(temporary.HostPath(destination))) << "installed there";
        EXPECT_EQ(RecordOf(temporary.HostPath(destination) + prefix), "");
    }
}

}  // namespace
}  // namespace e2e
