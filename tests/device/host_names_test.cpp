// The host's answers about names: what kind of thing a path is, a folder read whole or a
// failure (never an unreadable folder taken for an empty one), and a new folder made once.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "device/host/host.h"
#include "support/non_regular_files.h"
#include "support/skin_files.h"

namespace {

namespace host = device::host;
using host::PathKind;
using testing_support::SpecialKind;
using testing_support::TempFolder;

// Folder listings come in no fixed order, so they are sorted before comparing. The parameter is a
// copy, which leaves the caller's list as it was.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(HostNames, KindOfFollowsLinks) {
    TempFolder folder;
    const std::string h = folder.Host();
    folder.Write("file", "x");
    struct Case {
        std::string path;
        PathKind kind;
    };
    // A path that runs through a regular file, as "/file/under" does, counts as Missing and not as
    // Other.
    std::vector<Case> cases = {
        {h + "/file", PathKind::File},
        {h, PathKind::Folder},
        {h + "/none", PathKind::Missing},
        {h + "/file/under", PathKind::Missing},
    };
#ifndef _WIN32
    ASSERT_EQ(symlink((h + "/file").c_str(), (h + "/to-file").c_str()), 0);
    // symlink succeeds although its target does not exist. Since links are followed, the answer is
    // about the target: Missing, even though the link itself is there.
    ASSERT_EQ(symlink((h + "/none").c_str(), (h + "/dangling").c_str()), 0);
    cases.push_back({h + "/to-file", PathKind::File});
    cases.push_back({h + "/dangling", PathKind::Missing});
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(host::KindOf(c.path), c.kind) << c.path;
    }
}

TEST(HostNames, KindOfTellsSpecialFilesFromFolders) {
    ORACULIX_SKIP_WITHOUT_SPECIAL_FILES();
    TempFolder folder;
    const std::string h = folder.Host();
    for (const SpecialKind& kind : testing_support::kSpecialKinds) {
        const std::string path = h + "/special";
        const auto keep = testing_support::MakeSpecial(kind, path);
        // The expected answer hangs on the wording of the kind's name: one containing "folder"
        // must give Folder, the others Other. A new kind has to be named with that in mind.
        const bool isFolder = std::string(kind.name).find("folder") != std::string::npos;
        EXPECT_EQ(host::KindOf(path), isFolder ? PathKind::Folder : PathKind::Other) << kind.name;
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".target");
    }
}

TEST(HostNames, ReadFolderTellsAFolderThatDoesNotReadFromAnEmptyOne) {
    TempFolder folder;
    const std::string h = folder.Host();
    // Starts with an old entry to show that ReadFolder replaces the list and does not append to
    // it.
    std::vector<std::string> names = {"left from before"};
    EXPECT_TRUE(host::ReadFolder(h, names));
    EXPECT_TRUE(names.empty());

    folder.Write("b", "");
    folder.Write("a", "");
    // Puts a file one level down: only "sub" may be listed, not "c".
    folder.Write("sub/c", "");
    EXPECT_TRUE(host::ReadFolder(h, names));
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{"a", "b", "sub"}));
    EXPECT_EQ(Sorted(host::FolderEntries(h)), Sorted(names));

    // One path does not exist and the other is a regular file. The list is refilled for each, so
    // that clearing it is proved both times.
    for (const std::string& unreadable : {h + "/none", h + "/a"}) {
        names = {"left from before"};
        EXPECT_FALSE(host::ReadFolder(unreadable, names)) << unreadable;
        EXPECT_TRUE(names.empty()) << unreadable;
        EXPECT_FALSE(host::LastError().empty()) << unreadable;
        // FolderEntries returns an empty list here just as for an empty folder, so a caller who
        // must tell them apart needs ReadFolder's result.
        EXPECT_TRUE(host::FolderEntries(unreadable).empty()) << unreadable;
    }
}

TEST(HostNames, CreateFolderMakesOnlyANewFolder) {
    TempFolder folder;
    const std::string h = folder.Host();
    folder.Write("file", "x");
    EXPECT_TRUE(host::CreateFolder(h + "/new"));
    EXPECT_EQ(host::KindOf(h + "/new"), PathKind::Folder);
#ifndef _WIN32
    // The usual mode, as mkdir makes it (0777 less the umask): others may read what the user
    // shares, where a private folder would keep them out.
    std::filesystem::create_directory(h + "/as-mkdir-makes-it");
    // The struct keyword is needed, since stat also names the function called below.
    struct stat made {};
    struct stat usual {};
    ASSERT_EQ(stat((h + "/new").c_str(), &made), 0);
    ASSERT_EQ(stat((h + "/as-mkdir-makes-it").c_str(), &usual), 0);
    // The mask drops the file type and keeps the permission and special bits. Comparing with a
    // folder made beside it holds under any umask; 022, for example, gives both 0755.
    EXPECT_EQ(made.st_mode & 07777, usual.st_mode & 07777);
#endif
    // An existing folder is a failure, not a quiet success, and a missing parent is not created
    // along the way.
    for (const std::string& taken : {h + "/new", h + "/file", h + "/none/new"}) {
        EXPECT_FALSE(host::CreateFolder(taken)) << taken;
        EXPECT_FALSE(host::LastError().empty()) << taken;
    }
    // The refused call must leave the file that held the name in place.
    EXPECT_EQ(host::KindOf(h + "/file"), PathKind::File);
}

}  // namespace
