// Every writer of the kit against what it may meet where it writes: a link planted beside
// its output, a link at its output, a read-only output, a folder in its place, a missing
// folder, a full disk. A refused write is one line and leaves every old file byte for byte
// and nothing of its own; a write never goes through a link to another file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "skin_fixture.h"
#include "support/output_targets.h"

namespace skintool_test {
namespace {

namespace fs = std::filesystem;
using testing_support::kTargetCases;
using testing_support::PlantedTarget;
using testing_support::Target;

constexpr char kFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Writer {
    const char* name;
    std::set<std::string> made;  // the files it makes in its output folder
    // The command line writing into folder, with the skin (and its inputs) in skin.
    std::function<std::vector<std::string>(const std::string& skin, const std::string& folder)>
        args;
};

const Writer kWriters[] = {
    {"answers",
     {"x.mui"},
     [](const std::string& skin, const std::string& folder) {
         return std::vector<std::string>{"answers", skin + "/answers.txt", folder + "/x.mui",
                                         "--name", "Test"};
     }},
    {"picture",
     {"p.bmp"},
     [](const std::string& skin, const std::string& folder) {
         return std::vector<std::string>{"picture", skin + "/background.bmp", folder + "/p.bmp"};
     }},
    {"preview",
     {"p.png"},
     [](const std::string& skin, const std::string& folder) {
         return std::vector<std::string>{"preview", skin, folder + "/p.png"};
     }},
    {"reveal",
     {"r.png"},
     [](const std::string& skin, const std::string& folder) {
         return std::vector<std::string>{"reveal", skin, folder + "/r.png", "--answer", "Yes"};
     }},
    {"font",
     {"f.bmp", "f.ini", "f.rcs"},
     [](const std::string&, const std::string& folder) {
         return std::vector<std::string>{"font",   kFace, folder + "/f",
                                         "--size", "12",  "--floating"};
     }},
};

int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The kit's binary, which finds the shipped skins beside it, run on arguments (in folder,
// when one is given): its status and standard error.
Result Tool(const std::string& arguments, const std::string& folder = "") {
    const std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") +
                                std::string(ORACULIX_SKIN_TOOL) + " " + arguments +
                                " 2>&1 >/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string said;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        said += line;
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", said};
}

TEST(Output, EveryWriterAgainstEveryPlaceItMeets) {
    TempFolder skin;
    WriteSkin(skin);
    skin.Write("answers.txt", "Yes\nNo\n");
    for (const Writer& writer : kWriters) {
        for (const auto& test : kTargetCases) {
            SCOPED_TRACE(std::string(writer.name) + ", " + test.name);
            TempFolder temp;
            PlantedTarget target(test.target, temp.Host(), writer.made);
            if (!target.Ready()) {
                std::printf("[  SKIPPED ] %s, %s: %s\n", writer.name, test.name,
                            target.Why().c_str());
                continue;
            }
            const std::set<std::string> before = target.Names();
            const Result result = Kit(writer.args(skin.Host(), target.Folder()));
            EXPECT_TRUE(target.OldFilesKept(!test.writes));
            if (test.writes) {
                EXPECT_EQ(result.status, 0) << result.err;
                for (const std::string& name : writer.made) {
                    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target.Path(name)))) << name;
                }
                continue;
            }
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(LineCount(result.err), 1) << result.err;
            EXPECT_EQ(result.err.rfind("oraculix-skin " + std::string(writer.name) +
                                           ": cannot write " + target.Folder() + "/",
                                       0),
                      0u)
                << result.err;
            EXPECT_EQ(target.Names(), before);
            if (test.target == Target::kReadOnly) {
                std::vector<std::string> forced = writer.args(skin.Host(), target.Folder());
                forced.push_back("--force");
                EXPECT_EQ(Kit(forced).status, 0);
                struct stat status {};
                stat(target.Path(*writer.made.begin()).c_str(), &status);
                EXPECT_EQ(status.st_mode & 0777, 0444u);
            }
        }
    }
}

// picture reads back the file it made before it replaces anything, by its host name: a name
// holding a backslash or a byte that is not UTF-8 is written and kept like any other.
TEST(Output, PictureKeepsANameTheDeviceWouldSpellOtherwise) {
    TempFolder skin;
    WriteSkin(skin);
    for (const std::string name : {"back\\slash.bmp", "caf\xE9.bmp"}) {
        const std::string out = skin.Host() + "/" + name;
        std::ofstream(out) << "old";
        const Result result = Kit({"picture", skin.Host() + "/background.bmp", out});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(testing_support::HostBytes(out).substr(0, 2), "BM") << name;
    }
}

// A new skin is copied into a folder of its own and moved into place whole: a disk that fills
// up half way leaves nothing, and a second new finds the place free.
TEST(Output, NewLeavesNoHalfCopiedSkin) {
    TempFolder temp;
    testing_support::SmallDisk disk(temp.HostPath("disk"));
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Why();
    }
    const Result result = Tool("new " + disk.Folder() + "/mine");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    EXPECT_EQ(testing_support::NamesIn(disk.Folder()), std::set<std::string>{});
}

// new makes its folder only where nothing is, or an empty folder: whatever else is there (a
// skin, a file, a link) is left as it was, and a missing parent folder is refused.
TEST(Output, NewTakesOnlyAnEmptyPlace) {
    TempFolder temp;
    const std::string h = temp.Host();
    temp.Write("skin/kept.ini", "kept");
    temp.Write("file", "a file");
    temp.Write("victim/kept.ini", "kept");
    fs::create_directory_symlink(h + "/victim", h + "/link");
    fs::create_directory(h + "/empty");
    struct Case {
        const char* place;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"skin", 1, "exists and is not an empty folder"},
        {"file", 1, "exists and is not an empty folder"},
        {"link", 1, "exists and is not an empty folder"},
        {"missing/mine", 1, "No such file or directory"},
        {"empty", 0, ""},
    };
    const std::set<std::string> before = testing_support::NamesIn(h);
    for (const Case& c : cases) {
        const Result result = Tool("new " + h + "/" + c.place);
        EXPECT_EQ(result.status, c.status) << c.place << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(LineCount(result.err), c.status == 0 ? 0 : 1) << result.err;
    }
    EXPECT_EQ(testing_support::HostBytes(h + "/skin/kept.ini"), "kept");
    EXPECT_EQ(testing_support::HostBytes(h + "/file"), "a file");
    EXPECT_EQ(testing_support::NamesIn(h + "/victim"), std::set<std::string>{"kept.ini"});
    EXPECT_TRUE(fs::is_regular_file(h + "/empty/OraculixMainForm.ini"));
    std::set<std::string> after;
    for (const std::string& name : testing_support::NamesIn(h)) {
        if (name.rfind("empty/", 0) != 0) {
            after.insert(name);
        }
    }
    EXPECT_EQ(after, before);
}

// An empty folder named as the skin's place is replaced by the new skin in one step, which
// takes the empty one's mode: a command killed before that leaves the folder empty, never
// half a skin.
TEST(Output, NewReplacesTheEmptyFolderItIsGiven) {
    TempFolder temp;
    const std::string h = temp.Host();
    struct Case {
        const char* folder;
        const char* runIn;
        const char* named;
    };
    const Case cases[] = {
        {"here", "here", "."}, {"there", "", "there/"}, {"down", "down", "../down"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = h + "/" + c.folder;
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(0750));
        struct stat before {};
        ASSERT_EQ(stat(folder.c_str(), &before), 0);
        const Result result =
            Tool(std::string("new ") + c.named, *c.runIn == 0 ? h : h + "/" + c.runIn);
        EXPECT_EQ(result.status, 0) << result.err;
        struct stat after {};
        ASSERT_EQ(stat(folder.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 07777, 0750u);
        EXPECT_TRUE(fs::is_regular_file(folder + "/OraculixMainForm.ini"));
    }
    std::set<std::string> top;
    for (const std::string& name : testing_support::NamesIn(h)) {
        top.insert(name.substr(0, name.find('/')));
    }
    EXPECT_EQ(top, (std::set<std::string>{"here", "there", "down"}));
}

// What `new` says when it copies the shipped skin that a copy of the kit in bin/ finds in
// share/oraculix/skins/default/; its status.
struct NewRun {
    int status;
    std::string said;
};

NewRun RunNewFrom(const std::string& root, const std::string& made) {
    std::FILE* pipe =
        popen((root + "/bin/oraculix-skin new " + made + " 2>&1 >/dev/null").c_str(), "r");
    NewRun run{-1, ""};
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        run.said += line;
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// An entry of a shipped skin that cannot be copied fails new with one line naming it, rather
// than a skin made without it: a file past the 64 MiB a skin file may be, a link to nothing,
// a FIFO, a file or a folder the user may not read (the last two only for a user whom the
// system holds to the file modes, which root is not).
TEST(Output, NewNamesAShippedFileItCannotCopy) {
    TempFolder temp;
    const std::string h = temp.Host();
    fs::create_directories(h + "/bin");
    fs::copy_file(ORACULIX_SKIN_TOOL, h + "/bin/oraculix-skin");
    fs::permissions(h + "/bin/oraculix-skin", fs::perms::owner_all);
    const std::string skin = h + "/share/oraculix/skins/default";
    const bool modesHold = geteuid() != 0;
    struct Case {
        const char* what;
        const char* entry;  // in the shipped skin
        bool needsModes;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"a file past 64 MiB", "background.bmp", false,
         [](const std::string& path) {
             const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
             EXPECT_EQ(ftruncate(fd, off_t{65} * 1024 * 1024), 0);
             close(fd);
         }},
        {"a link to nothing", "languages/de.mui", false,
         [&](const std::string& path) {
             EXPECT_EQ(symlink((h + "/gone.mui").c_str(), path.c_str()), 0);
         }},
        {"a FIFO", "answer.wav", false,
         [](const std::string& path) { EXPECT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"an unreadable file", "fonts.ini", true,
         [](const std::string& path) {
             std::ofstream(path) << "[fonts]\n";
             fs::permissions(path, fs::perms::none);
         }},
        {"an unreadable folder", "languages", true,
         [](const std::string& path) {
             fs::create_directory(path);
             std::ofstream(path + "/en.mui") << "[MAIN]\n";
             fs::permissions(path, fs::perms::none);
         }},
    };
    for (const Case& c : cases) {
        if (c.needsModes && !modesHold) {
            continue;
        }
        fs::remove_all(h + "/share");
        fs::remove_all(h + "/mine");
        fs::create_directories(skin + "/languages");
        temp.Write("share/oraculix/skins/default/OraculixMainForm.ini", "[GENERAL]\n");
        temp.Write("share/oraculix/skins/default/languages/en.mui", "[MAIN]\n");
        if (std::string(c.entry) == "languages") {
            fs::remove_all(skin + "/languages");
        }
        c.make(skin + "/" + c.entry);
        const NewRun run = RunNewFrom(h, h + "/mine");
        std::error_code ignored;  // a link to nothing has no modes to give back
        fs::permissions(skin + "/" + c.entry, fs::perms::owner_all, fs::perm_options::add, ignored);
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.said;
        EXPECT_EQ(LineCount(run.said), 1) << c.what << ": " << run.said;
        EXPECT_EQ(run.said.rfind("oraculix-skin new: cannot read " + h + "/", 0), 0u)
            << c.what << ": " << run.said;
        EXPECT_NE(run.said.find("/share/oraculix/skins/default/" + std::string(c.entry) + ": "),
                  std::string::npos)
            << c.what << ": " << run.said;
        EXPECT_FALSE(fs::exists(h + "/mine")) << c.what;
    }
}

// Nothing is read or made past what the command can use: each refusal is one line, at once.
TEST(Output, SizesPastWhatACommandUsesAreRefusedBeforeAnything) {
    TempFolder folder;
    WriteSkin(folder);
    const std::string h = folder.Host();
    for (const char* name : {"huge.txt", "huge.png"}) {
        const int fd = open((h + "/" + name).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(ftruncate(fd, off_t{2} * 1024 * 1024 * 1024), 0);
        close(fd);
    }
    // A GIF of a 1x1 screen whose first image claims 5000x5000.
    folder.Write("claims.gif", std::string("GIF89a\x01\0\x01\0\x80\0\0", 13) +
                                   std::string(6, '\0') +
                                   std::string(",\0\0\0\0\x88\x13\x88\x13\0", 10) +
                                   std::string("\x02\x02\x44\x01\0;", 7));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"picture", h + "/claims.gif", h + "/out.bmp"},
         1,
         "5000x5000 is larger than the program loads"},
        {{"answers", h + "/huge.txt", h + "/out.mui", "--name", "X"},
         2,
         "is 2048 MiB, more than a language file holds"},
        {{"picture", h + "/huge.png", h + "/out.bmp"}, 2, "is 2048 MiB, more than a picture"},
        {{"preview", h, h + "/out.png", "--screen", "4096x4096", "--zoom", "16"},
         1,
         "65536x65536 pixels (12288 MiB), more than the 512 MiB the kit makes"},
    };
    for (const Case& c : cases) {
        const Result result = Kit(c.args);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
    }
    for (const char* left : {"out.mui", "out.bmp", "out.png"}) {
        EXPECT_FALSE(fs::exists(h + "/" + left)) << left;
    }
}

}  // namespace
}  // namespace skintool_test
