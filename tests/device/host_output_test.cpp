// Every file is written whole or not at all, never through a name someone else planted, and
// a refused or failed write leaves every old file byte for byte and nothing of its own.
#include "device/host/output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/output_targets.h"
#include "support/skin_files.h"

namespace {

using testing_support::HostBytes;
using testing_support::kTargetCases;
using testing_support::PlantedTarget;
using testing_support::TempFolder;

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

void PutFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
}

TEST(HostOutput, EveryPlaceAWriteMeets) {
    for (const auto& test : kTargetCases) {
        SCOPED_TRACE(test.name);
        TempFolder temp;
        PlantedTarget target(test.target, temp.Host(), {"out.mui"});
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
            EXPECT_FALSE(std::filesystem::is_symlink(target.Path("out.mui")));
            EXPECT_EQ(target.Names().size(), before.size() + (before.count("out.mui") ? 0 : 1));
        } else {
            EXPECT_EQ(failure.file, target.Path("out.mui"));
            EXPECT_FALSE(failure.reason.empty());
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
        const char* reason;
        bool readOnly;
    } const cases[] = {
        {temp.HostPath("folder"), "Is a directory", false},
        {temp.HostPath("missing/out"), "No such file or directory", false},
        {temp.HostPath("locked"), "the file is read-only", true},
        {temp.HostPath("locked/out"), "Not a directory", false},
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
    EXPECT_EQ(output.Failure().reason, "No such file or directory");
    EXPECT_FALSE(output.Failure().readOnly);
}

TEST(HostOutput, TheNewFileKeepsTheOldOnesModeAndReadOnlyIsReplacedOnlyWhenAsked) {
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
}

// A set of files moves into place only when every one of them can: a folder where the last
// should go leaves the whole old set, as it also does when nothing is committed.
TEST(HostOutput, ASetOfFilesMovesWholeOrNotAtAll) {
    TempFolder temp;
    const std::string base = temp.HostPath("font");
    PutFile(base + ".bmp", "old bmp");
    PutFile(base + ".rcs", "old rcs");
    std::filesystem::create_directories(base + ".ini");
    const std::set<std::string> before = testing_support::NamesIn(temp.Host());
    {
        device::HostOutput output;
        EXPECT_TRUE(output.Add(base + ".bmp", "new bmp"));
        EXPECT_TRUE(output.Add(base + ".rcs", "new rcs"));
        EXPECT_FALSE(output.Add(base + ".ini", "new ini"));
        EXPECT_FALSE(output.Commit());
        EXPECT_EQ(output.Failure().file, base + ".ini");
    }
    {
        device::HostOutput output;
        EXPECT_TRUE(output.Add(base + ".bmp", "new bmp"));
        EXPECT_TRUE(output.Add(base + ".rcs", "new rcs"));
    }
    EXPECT_EQ(HostBytes(base + ".bmp"), "old bmp");
    EXPECT_EQ(HostBytes(base + ".rcs"), "old rcs");
    EXPECT_EQ(testing_support::NamesIn(temp.Host()), before);

    std::filesystem::remove(base + ".ini");
    device::HostOutput output;
    ASSERT_TRUE(output.Add(base + ".bmp", "new bmp") && output.Add(base + ".rcs", "new rcs") &&
                output.Add(base + ".ini", "new ini") && output.Commit());
    EXPECT_EQ(HostBytes(base + ".bmp"), "new bmp");
    EXPECT_EQ(HostBytes(base + ".ini"), "new ini");
    EXPECT_EQ(testing_support::NamesIn(temp.Host()).size(), 3u);
}

TEST(HostOutput, AFolderIsMadeWholeInPlaceOfNothingOrAnEmptyFolder) {
    TempFolder temp;
    std::filesystem::create_directories(temp.HostPath("empty"));
    std::filesystem::create_directories(temp.HostPath("full/kept"));
    for (const char* name : {"new", "empty"}) {
        device::HostOutput output;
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
        const std::string staged = output.BeginFolder(temp.HostPath("dropped"));
        device::OutputFailure failure;
        ASSERT_TRUE(device::CreateHostFile(staged + "/a.ini", "a", 0644, failure));
    }
    EXPECT_EQ(
        testing_support::NamesIn(temp.Host()),
        (std::set<std::string>{"empty", "empty/a.ini", "full", "full/kept", "new", "new/a.ini"}));
}

}  // namespace
