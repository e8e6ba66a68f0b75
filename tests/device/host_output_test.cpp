// Every file is written whole or not at all, never through a name someone else planted, and
// a refused or failed write leaves every old file byte for byte and nothing of its own.
#include "device/host/output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "device/host/text.h"
#include "support/output_targets.h"
#include "support/skin_files.h"

namespace {

using testing_support::HostBytes;
using testing_support::kTargetCases;
using testing_support::PlantedTarget;
using testing_support::TempFolder;

#ifdef _WIN32
// The words the output gives for a system error: POSIX's strerror, Windows' own message
// without its closing full stop.
std::string SystemWords(const char* posix, int windows) {
    static_cast<void>(posix);
    std::string words = std::system_category().message(windows);
    while (!words.empty() && std::string_view("\r\n. ").find(words.back()) != std::string::npos) {
        words.pop_back();
    }
    return words;
}
#else
std::string SystemWords(const char* posix, int) {
    return posix;
}
// Windows' number for the error the tables name.
constexpr int ERROR_PATH_NOT_FOUND = 3;

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}
#endif

bool IsReadOnly(const std::string& path) {
    return (std::filesystem::status(path).permissions() & std::filesystem::perms::owner_write) ==
           std::filesystem::perms::none;
}

// mode: on Windows only whether it lets the owner write, the read-only attribute.
void PutFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
}

TEST(HostOutput, EveryPlaceAWriteMeets) {
    for (const auto& test : kTargetCases) {
        SCOPED_TRACE(test.name);
        TempFolder temp;
        PlantedTarget target(test.target, temp.Host(), {"out.mui"});
        // A place this host cannot set up is printed and passed over with continue. GTEST_SKIP
        // would return from the test and drop the cases that follow.
        if (!target.Ready()) {
            std::printf("[  SKIPPED ] %s: %s\n", test.name, target.Why().c_str());
            continue;
        }
        const std::set<std::string> before = target.Names();
        device::OutputFailure failure;
        const std::string big(64 * 1024, 'x');
        EXPECT_EQ(device::WriteHostFile(target.Path("out.mui"), big, false, failure), test.writes)
            << failure.reason;
        EXPECT_TRUE(target.OldFilesKept(!test.writes));
        if (test.writes) {
            EXPECT_EQ(HostBytes(target.Path("out.mui")), big);
            // is_symlink looks at the entry itself. A link found under this name must have been
            // replaced by a real file, not written through.
            EXPECT_FALSE(std::filesystem::is_symlink(target.Path("out.mui")));
            // A write that succeeds may add one name at most. If out.mui was there the count stays
            // the same, otherwise it grows by one, so a forgotten temporary file makes the count
            // too high.
            EXPECT_EQ(target.Names().size(), before.size() + (before.count("out.mui") ? 0 : 1));
        } else {
            EXPECT_EQ(failure.file, target.Path("out.mui"));
            EXPECT_FALSE(failure.reason.empty());
            // Comparing the whole set of names catches both a lost old file and a leftover of the
            // refused write.
            EXPECT_EQ(target.Names(), before);
        }
    }
}

TEST(HostOutput, TheSystemsReasonForEachRefusal) {
    TempFolder temp;
    std::filesystem::create_directories(temp.HostPath("folder"));
    PutFile(temp.HostPath("locked"), "old", 0444);
    struct Case {
        std::string path;
        std::string reason;
        bool readOnly;
    } const cases[] = {
#ifdef _WIN32
        {temp.HostPath("folder"), "It is a folder", false},
#else
        {temp.HostPath("folder"), "Is a directory", false},
#endif
        {temp.HostPath("missing/out"),
         SystemWords("No such file or directory", ERROR_PATH_NOT_FOUND), false},
        {temp.HostPath("locked"), "the file is read-only", true},
        {temp.HostPath("locked/out"), SystemWords("Not a directory", ERROR_PATH_NOT_FOUND), false},
    };
    for (const Case& test : cases) {
        device::OutputFailure failure;
        EXPECT_FALSE(device::WriteHostFile(test.path, "new", false, failure));
        EXPECT_EQ(failure.file, test.path);
        EXPECT_EQ(failure.reason, test.reason);
        EXPECT_EQ(failure.readOnly, test.readOnly) << test.path;
    }
}

// The failure told is the first one, its file and its own reason, whatever is refused after.
TEST(HostOutput, TheFirstFailureKeepsItsOwnReason) {
    TempFolder temp;
    std::filesystem::create_directories(temp.HostPath("full/kept"));
    PutFile(temp.HostPath("locked"), "old", 0444);
    device::HostOutput output;
    EXPECT_FALSE(output.Add(temp.HostPath("missing/out"), "new"));
    EXPECT_TRUE(output.BeginFolder(temp.HostPath("full")).empty());
    EXPECT_FALSE(output.Add(temp.HostPath("locked"), "new"));
    EXPECT_EQ(output.Failure().file, temp.HostPath("missing/out"));
    EXPECT_EQ(output.Failure().reason,
              SystemWords("No such file or directory", ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(output.Failure().readOnly);
}

TEST(HostOutput, TheNewFileKeepsTheOldOnesModeAndReadOnlyIsReplacedOnlyWhenAsked) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file modes (the read-only attribute is tested below)";
#else
    TempFolder temp;
    const std::string shared = temp.HostPath("shared.mui");
    const std::string locked = temp.HostPath("locked.mui");
    PutFile(shared, "old", 0640);
    PutFile(locked, "old", 0444);
    device::OutputFailure failure;
    ASSERT_TRUE(device::WriteHostFile(shared, "new", false, failure));
    EXPECT_EQ(ModeOf(shared), 0640u);
    ASSERT_TRUE(device::WriteHostFile(locked, "new", true, failure));
    EXPECT_EQ(HostBytes(locked), "new");
    EXPECT_EQ(ModeOf(locked), 0444u);
    ASSERT_TRUE(device::WriteHostFile(temp.HostPath("fresh.mui"), "", false, failure));
    EXPECT_EQ(ModeOf(temp.HostPath("fresh.mui")), device::NewFileMode());
#endif
}

#ifdef _WIN32
// A replaced file keeps what Windows keeps on it (here its hidden attribute); a file moved
// into a place where there was none is a plain new file.
TEST(HostOutput, AReplacedFileKeepsItsAttributes) {
    TempFolder temp;
    const std::string hidden = temp.HostPath("hidden.mui");
    PutFile(hidden, "old");
    const std::wstring wide = device::host::Widened(hidden);
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
    device::OutputFailure failure;
    ASSERT_TRUE(device::WriteHostFile(hidden, "new", false, failure)) << failure.reason;
    EXPECT_EQ(HostBytes(hidden), "new");
    EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    const std::string fresh = temp.HostPath("fresh.mui");
    ASSERT_TRUE(device::WriteHostFile(fresh, "new", false, failure)) << failure.reason;
    EXPECT_EQ(HostBytes(fresh), "new");
    EXPECT_EQ(GetFileAttributesW(device::host::Widened(fresh).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}
#endif

// A read-only file is refused unless it is to be replaced, and its replacement is read-only
// too, alone or in a set of files that is moved back when one of them cannot be placed.
TEST(HostOutput, AReadOnlyFileIsReplacedOnlyWhenAskedAndStaysReadOnly) {
    TempFolder temp;
    const std::string locked = temp.HostPath("locked.mui");
    PutFile(locked, "old", 0444);
    device::OutputFailure failure;
    EXPECT_FALSE(device::WriteHostFile(locked, "new", false, failure));
    EXPECT_TRUE(failure.readOnly);
    ASSERT_TRUE(device::WriteHostFile(locked, "new", true, failure)) << failure.reason;
    EXPECT_EQ(HostBytes(locked), "new");
    EXPECT_TRUE(IsReadOnly(locked));

    const std::string plain = temp.HostPath("plain.mui");
    PutFile(plain, "old");
    {
        device::HostOutput output(true);
        EXPECT_TRUE(output.Add(plain, "newer"));
        EXPECT_TRUE(output.Add(locked, "newer"));
        // The room of the folder, the last to be moved, is gone when it is: the files moved
        // before it go back.
        const std::string staged = output.BeginFolder(temp.HostPath("made"));
        ASSERT_FALSE(staged.empty()) << output.Failure().reason;
        std::filesystem::remove(staged);
        EXPECT_FALSE(output.Commit());
        EXPECT_EQ(output.Failure().file, temp.HostPath("made"));
    }
    EXPECT_EQ(HostBytes(plain), "old");
    EXPECT_EQ(HostBytes(locked), "new");
    EXPECT_TRUE(IsReadOnly(locked));
    EXPECT_FALSE(IsReadOnly(plain));
    EXPECT_EQ(testing_support::NamesIn(temp.Host()),
              (std::set<std::string>{"locked.mui", "plain.mui"}));
}

// A set of files moves into place only when every one of them can: a folder where the last
// should go leaves the whole old set, as it also does when nothing is committed.
TEST(HostOutput, ASetOfFilesMovesWholeOrNotAtAll) {
    TempFolder temp;
    const std::string base = temp.HostPath("font");
    PutFile(base + ".bmp", "old bmp");
    PutFile(base + ".rcs", "old rcs");
    // A folder under the last name makes the third Add fail after two files have already been
    // accepted.
    std::filesystem::create_directories(base + ".ini");
    const std::set<std::string> before = testing_support::NamesIn(temp.Host());
    {
        device::HostOutput output;
        EXPECT_TRUE(output.Add(base + ".bmp", "new bmp"));
        EXPECT_TRUE(output.Add(base + ".rcs", "new rcs"));
        EXPECT_FALSE(output.Add(base + ".ini", "new ini"));
        // Commit after a refused Add must fail and move nothing, even though the first two files
        // were ready.
        EXPECT_FALSE(output.Commit());
        EXPECT_EQ(output.Failure().file, base + ".ini");
    }
    {
        // Both files are accepted but Commit is not called. Leaving the block destroys the object,
        // which must drop what it had prepared; the checks after the block cover both blocks
        // together.
        device::HostOutput output;
        EXPECT_TRUE(output.Add(base + ".bmp", "new bmp"));
        EXPECT_TRUE(output.Add(base + ".rcs", "new rcs"));
    }
    EXPECT_EQ(HostBytes(base + ".bmp"), "old bmp");
    EXPECT_EQ(HostBytes(base + ".rcs"), "old rcs");
    EXPECT_EQ(testing_support::NamesIn(temp.Host()), before);

    std::filesystem::remove(base + ".ini");
    device::HostOutput output;
    // The && chain stops at the first failure, so Commit runs only after all three files were
    // accepted.
    ASSERT_TRUE(output.Add(base + ".bmp", "new bmp") && output.Add(base + ".rcs", "new rcs") &&
                output.Add(base + ".ini", "new ini") && output.Commit());
    EXPECT_EQ(HostBytes(base + ".bmp"), "new bmp");
    EXPECT_EQ(HostBytes(base + ".ini"), "new ini");
    // The three names are the .bmp, .rcs and .ini files; anything left over from preparing them
    // would make a fourth.
    EXPECT_EQ(testing_support::NamesIn(temp.Host()).size(), 3u);
}

TEST(HostOutput, AFolderIsMadeWholeInPlaceOfNothingOrAnEmptyFolder) {
    TempFolder temp;
    std::filesystem::create_directories(temp.HostPath("empty"));
    std::filesystem::create_directories(temp.HostPath("full/kept"));
    for (const char* name : {"new", "empty"}) {
        device::HostOutput output;
        // BeginFolder returns the folder to fill, and an empty string when it refuses. What is put
        // there shows under the final name after Commit.
        const std::string staged = output.BeginFolder(temp.HostPath(name));
        ASSERT_FALSE(staged.empty()) << output.Failure().reason;
        device::OutputFailure failure;
        ASSERT_TRUE(device::CreateHostFile(staged + "/a.ini", "a", 0644, failure));
        ASSERT_TRUE(output.Commit());
        EXPECT_EQ(HostBytes(temp.HostPath(std::string(name) + "/a.ini")), "a");
    }
    {
        device::HostOutput output;
        EXPECT_TRUE(output.BeginFolder(temp.HostPath("full")).empty());
        EXPECT_EQ(output.Failure().reason, "it exists and is not an empty folder");
    }
    {
        device::HostOutput output;
        // This folder gets a file but no Commit, so neither its final name nor its staging folder
        // may be in the list below.
        const std::string staged = output.BeginFolder(temp.HostPath("dropped"));
        device::OutputFailure failure;
        ASSERT_TRUE(device::CreateHostFile(staged + "/a.ini", "a", 0644, failure));
    }
    // The list includes names inside folders, so it also shows that the refused folder kept its
    // old content.
    EXPECT_EQ(
        testing_support::NamesIn(temp.Host()),
        (std::set<std::string>{"empty", "empty/a.ini", "full", "full/kept", "new", "new/a.ini"}));
}

// An empty folder at the place is replaced in one step, also when it is named as "." from
// inside it: the folder found by its path afterwards holds the new files and nothing is left
// beside it.
TEST(HostOutput, AFolderMadeInPlaceOfAnEmptyOneReplacesIt) {
    TempFolder temp;
    std::filesystem::create_directories(temp.HostPath("here"));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(temp.HostPath("here"));
    device::HostOutput output;
    const std::string staged = output.BeginFolder(".");
    device::OutputFailure failure;
    const bool made =
        !staged.empty() && device::CreateHostFile(staged + "/a.ini", "a", 0644, failure);
    const bool committed = made && output.Commit();
    std::filesystem::current_path(before);
    ASSERT_TRUE(committed) << output.Failure().reason << failure.reason;
    EXPECT_EQ(HostBytes(temp.HostPath("here/a.ini")), "a");
    EXPECT_EQ(testing_support::NamesIn(temp.Host()), (std::set<std::string>{"here", "here/a.ini"}));
}

// A set a writer left half moved, as its journal and the files beside it show it, with what
// TidyFolder makes of it: the files afterwards, whether it says it completed or put back the
// set, and that nothing hidden is left.
namespace killed_sets {

// A writer that has ended: no process has this id.
constexpr char kEnded[] = ".~ox2147483646-1.";

std::string Temporary(const std::string& name, const char* suffix) {
    return "." + name + kEnded + suffix;
}

std::string JournalOf(const std::vector<std::array<std::string, 3>>& lines, bool whole = true) {
    std::string text = "oraculix set 1\n";
    for (const auto& line : lines) {
        text += line[0] + "\t" + line[1] + "\t" + line[2] + "\n";
    }
    return whole ? text + "end\n" : text;
}

struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // before
    std::string journal;
    std::map<std::string, std::string> after;  // every name left, hidden ones included
    const char* said;                          // the start of the line told, "" for none
};

std::vector<Case> Cases() {
    const std::string aNew = Temporary("a.ini", "AAAAAA");
    const std::string aOld = Temporary("a.ini", "AAAold");
    const std::string bNew = Temporary("b.bmp", "BBBBBB");
    const std::string bOld = Temporary("b.bmp", "BBBold");
    const std::string cNew = Temporary("c.rcs", "CCCCCC");
    const auto set =
        JournalOf({{"a.ini", aNew, aOld}, {"b.bmp", bNew, bOld}, {"c.rcs", cNew, "-"}});
    return {
        {"killed before the first move",
         {{"a.ini", "old a"},
          {"b.bmp", "old b"},
          {aNew, "new a"},
          {aOld, "old a"},
          {bNew, "new b"},
          {bOld, "old b"},
          {cNew, "new c"}},
         set,
         {{"a.ini", "new a"}, {"b.bmp", "new b"}, {"c.rcs", "new c"}},
         "completed the replacement of a.ini, b.bmp and c.rcs"},
        {"killed after the first move",
         {{"a.ini", "new a"},
          {"b.bmp", "old b"},
          {aOld, "old a"},
          {bNew, "new b"},
          {bOld, "old b"},
          {cNew, "new c"}},
         set,
         {{"a.ini", "new a"}, {"b.bmp", "new b"}, {"c.rcs", "new c"}},
         "completed"},
        {"killed after the last move",
         {{"a.ini", "new a"},
          {"b.bmp", "new b"},
          {"c.rcs", "new c"},
          {aOld, "old a"},
          {bOld, "old b"}},
         set,
         {{"a.ini", "new a"}, {"b.bmp", "new b"}, {"c.rcs", "new c"}},
         "completed"},
        {"killed while it put the old files back",
         {{"a.ini", "old a"}, {"b.bmp", "new b"}, {bOld, "old b"}, {cNew, "new c"}},
         set,
         {{"a.ini", "old a"}, {"b.bmp", "old b"}},
         "put back a.ini, b.bmp and c.rcs"},
        {"killed while it took a new file back out",
         {{"a.ini", "new a"}, {"b.bmp", "new b"}, {aOld, "old a"}, {bOld, "old b"}},
         set,
         {{"a.ini", "old a"}, {"b.bmp", "old b"}},
         "put back"},
        {"a file that cannot go where it should",
         {{"a.ini", "new a"},
          {"b.bmp/kept", "kept"},
          {aOld, "old a"},
          {bNew, "new b"},
          {cNew, "new c"}},
         JournalOf({{"a.ini", aNew, aOld}, {"b.bmp", bNew, "-"}, {"c.rcs", cNew, "-"}}),
         {{"a.ini", "old a"}, {"b.bmp/kept", "kept"}},
         "put back"},
        {"a journal cut short: nothing was moved",
         {{"a.ini", "old a"}, {aNew, "new a"}, {aOld, "old a"}},
         JournalOf({{"a.ini", aNew, aOld}}, false),
         {{"a.ini", "old a"}},
         ""},
        {"a name outside the folder",
         {{"a.ini", "old a"}, {aNew, "new a"}},
         JournalOf({{"../a.ini", aNew, "-"}}),
         {{"a.ini", "old a"}},
         ""},
        {"another writer's temporary file",
         {{"a.ini", "old a"}, {".a.ini.~ox2147483645-1.AAAAAA", "theirs"}},
         JournalOf({{"a.ini", ".a.ini.~ox2147483645-1.AAAAAA", "-"}}),
         {{"a.ini", "old a"}},
         ""},
        {"a name that is not a temporary one",
         {{"a.ini", "old a"}, {"b.bmp", "old b"}},
         JournalOf({{"a.ini", "b.bmp", "-"}}),
         {{"a.ini", "old a"}, {"b.bmp", "old b"}},
         ""},
    };
}

}  // namespace killed_sets

TEST(HostOutput, ASetAKilledWriterLeftIsCompletedOrPutBack) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build is one process, which cannot tell another writer's end";
#endif
    for (const killed_sets::Case& test : killed_sets::Cases()) {
        SCOPED_TRACE(test.name);
        TempFolder outer;
        const std::string folder = outer.HostPath("skin");
        for (const auto& [name, bytes] : test.files) {
            std::filesystem::create_directories(
                std::filesystem::path(folder + "/" + name).parent_path());
            PutFile(folder + "/" + name, bytes);
        }
        PutFile(folder + "/" + std::string(device::kJournalStem) + killed_sets::kEnded + "JJJJJJ",
                test.journal);
        const device::Leftovers left = device::TidyFolder(folder, true);
        std::map<std::string, std::string> after;
        for (const std::string& name : testing_support::NamesIn(folder)) {
            if (!std::filesystem::is_directory(folder + "/" + name)) {
                after[name] = HostBytes(folder + "/" + name);
            }
        }
        EXPECT_EQ(after, test.after);
        if (*test.said == 0) {
            EXPECT_TRUE(left.sets.empty()) << left.sets.front();
        } else {
            ASSERT_EQ(left.sets.size(), 1u);
            EXPECT_EQ(left.sets[0].rfind(folder + ": " + test.said, 0), 0u) << left.sets[0];
        }
        EXPECT_EQ(testing_support::NamesIn(outer.Host()).count("a.ini"), 0u);
    }
}

// What a writer that has ended left is named, and removed by the next output in its folder;
// what a writer still at work has begun (here this process's own) is left to it.
TEST(HostOutput, TheNextOutputRemovesWhatEndedWritersLeft) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build is one process, which cannot tell another writer's end";
#endif
    TempFolder temp;
    const std::string stale = "." + std::string("f.bmp") + killed_sets::kEnded + "Zz09Az";
    const std::string staleFolder = ".skin" + std::string(killed_sets::kEnded) + "Q1w2E3";
    PutFile(temp.HostPath(stale), "half");
    std::filesystem::create_directories(temp.HostPath(staleFolder + "/inner"));
    PutFile(temp.HostPath(staleFolder + "/inner/a.ini"), "a");
    PutFile(temp.HostPath(".hidden.~oxnot-a-stamp.AAAAAA"), "the user's");
    PutFile(temp.HostPath(".f.bmp.~ox2147483646-1"), "no suffix: not ours");

    const device::Leftovers named = device::TidyFolder(temp.Host(), false);
    EXPECT_EQ(std::set<std::string>(named.stale.begin(), named.stale.end()),
              (std::set<std::string>{stale, staleFolder}));
    EXPECT_TRUE(std::filesystem::exists(temp.HostPath(stale)));

    device::HostOutput running;
    ASSERT_TRUE(running.Add(temp.HostPath("f.bmp"), "running"));
    {
        device::HostOutput next;
        ASSERT_TRUE(next.Add(temp.HostPath("g.bmp"), "next") && next.Commit());
    }
    ASSERT_TRUE(running.Commit()) << running.Failure().reason;
    EXPECT_EQ(HostBytes(temp.HostPath("f.bmp")), "running");
    EXPECT_EQ(testing_support::NamesIn(temp.Host()),
              (std::set<std::string>{".f.bmp.~ox2147483646-1", ".hidden.~oxnot-a-stamp.AAAAAA",
                                     "f.bmp", "g.bmp"}));
}

// Root replacing another user's file gives the new one the old one's owner and group, alone
// and in a set.
TEST(HostOutput, AsRootAReplacedFileKeepsItsOwnerAndGroup) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no POSIX owner";
#else
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    TempFolder temp;
    for (const char* name : {"alone.mui", "a.ini", "a.bmp"}) {
        PutFile(temp.HostPath(name), "old", 0640);
        ASSERT_EQ(chown(temp.HostPath(name).c_str(), 4321, 8765), 0);
    }
    device::OutputFailure failure;
    ASSERT_TRUE(device::WriteHostFile(temp.HostPath("alone.mui"), "new", false, failure));
    device::HostOutput set;
    ASSERT_TRUE(set.Add(temp.HostPath("a.ini"), "new") && set.Add(temp.HostPath("a.bmp"), "new") &&
                set.Commit());
    for (const char* name : {"alone.mui", "a.ini", "a.bmp"}) {
        struct stat status {};
        ASSERT_EQ(lstat(temp.HostPath(name).c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 4321u) << name;
        EXPECT_EQ(status.st_gid, 8765u) << name;
        EXPECT_EQ(status.st_mode & 07777, 0640u) << name;
        EXPECT_EQ(HostBytes(temp.HostPath(name)), "new");
    }
#endif
}

}  // namespace
