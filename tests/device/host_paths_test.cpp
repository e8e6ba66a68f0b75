// Host paths as the host makes them: joined with its own separator and made whole by its own
// rules, so that every form of path the host takes (on Windows a "\\?\" path, a drive-relative
// one) names the files below it; and on Windows the text conversions that refuse, rather than
// replace, what does not convert.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/host/host.h"
#include "device/host/names.h"
#include "device/host/text.h"
#include "support/skin_files.h"

namespace {

namespace host = device::host;
using testing_support::TempFolder;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

TEST(HostPaths, JoinPathPutsOneSeparatorOfTheHost) {
    const std::string s(1, kSeparator);
    struct Case {
        std::string folder;
        std::string name;
        std::string joined;
    };
    // The "a/" row holds on both hosts: on Windows the slash is kept and no backslash follows it,
    // so "a/" and "b" give "a/b". An empty folder still gets the separator.
    const Case cases[] = {
        {"a", "b", "a" + s + "b"},
        {"a" + s, "b", "a" + s + "b"},
        {"a/", "b", "a/b"},  // a separator already there stays as it is
        {"", "b", s + "b"},  // the root, as FolderEntries takes an empty folder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
    }
}

TEST(HostPaths, FindIgnoringCaseJoinsWithTheHostsSeparatorAndSkipsDots) {
    TempFolder folder;
    folder.Write("sub/current.mui", "x");
    const std::string found = device::FindIgnoringCase(folder.Host(), "./sub/./current.mui");
    EXPECT_TRUE(device::IsReadableFile(found)) << found;
    // Cutting off the temporary folder leaves what the search added: both "." parts are gone, so
    // "./sub/./current.mui" leaves "\sub\current.mui" on Windows.
    EXPECT_EQ(found.substr(folder.Host().size()),
              std::string(1, kSeparator) + "sub" + kSeparator + "current.mui");
}

#ifdef _WIN32
std::string Backslashed(std::string path) {
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

TEST(HostPaths, AnExtendedLengthPathNamesTheFilesBelowIt) {
    TempFolder folder;
    // The name is UTF-8, split into literals because a hex escape takes every hex digit after it:
    // "\xAFcode" would take the c as well.
    folder.Write(
        "\xC3\x9Cn\xC3\xAF"
        "code/current.mui",
        "[MAIN]\nName=Test\n");
    // After "\\?\" Windows no longer turns '/' into '\' or resolves dots, so the folder is made
    // whole before the prefix goes on, and the rest is joined with backslashes.
    const std::string extended = "\\\\?\\" + host::FullPath(folder.Host()) +
                                 "\\\xC3\x9Cn\xC3\xAF"
                                 "code";
    EXPECT_TRUE(host::IsFolder(extended)) << extended;
    const std::string file = device::FindIgnoringCase(extended, "current.mui");
    EXPECT_EQ(file, extended + "\\current.mui");
    EXPECT_TRUE(device::IsReadableFile(file)) << file;
    std::vector<std::string> names;
    EXPECT_TRUE(host::ReadFolder(extended, names));
    EXPECT_EQ(names, std::vector<std::string>{"current.mui"});
}

TEST(HostPaths, FullPathResolvesAsWindowsDoes) {
    TempFolder folder;
    folder.Write("skins/x", "");
    const std::string whole = Backslashed(host::FullPath(folder.Host()));
    ASSERT_GE(whole.size(), 3u);
    // The second character must be a colon, since the drive-relative row takes the first two
    // characters, such as "C:", as the drive.
    ASSERT_EQ(whole[1], ':');
    const std::wstring wide = host::Widened(whole);
    // The current folder belongs to the whole process, so it is kept here and set again at the
    // end, before the temporary folder goes.
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(wide.c_str()));
    const std::string drive = whole.substr(0, 2);
    struct Case {
        std::string given;
        std::string whole;
    };
    const Case cases[] = {
        {drive + "skins", whole + "\\skins"},  // drive-relative: that drive's current folder
        {"skins", whole + "\\skins"},
        {whole + "\\.\\skins\\..\\skins", whole + "\\skins"},
        {whole + "/skins", whole + "\\skins"},
        {"\\\\?\\" + whole + "\\skins", "\\\\?\\" + whole + "\\skins"},  // left as it is
    };
    // Plain expectations let the loop run on after a failed row, so the earlier current folder is
    // still set again.
    for (const Case& c : cases) {
        EXPECT_EQ(host::FullPath(c.given), c.whole) << c.given;
    }
    SetCurrentDirectoryW(before);
}

TEST(HostText, WhatDoesNotConvertExactlyConvertsToNothing) {
    EXPECT_EQ(host::Widened("\xC3\x9C"), L"\u00DC");
    EXPECT_EQ(host::Narrowed(L"\u00DC\U0001F600"), "\xC3\x9C\xF0\x9F\x98\x80");
    // In turn: a lead byte with nothing after it, a byte that UTF-8 never uses, the surrogate D800
    // written as three bytes, and '/' written in two bytes instead of one.
    for (const char* bad : {"\xC3", "a\xFF", "\xED\xA0\x80", "\xC0\xAF"}) {
        EXPECT_TRUE(host::Widened(bad).empty()) << bad;
    }
    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    EXPECT_TRUE(host::Narrowed(lone).empty());
    // Shown keeps the readable parts: the lone 0xD800 becomes U+FFFD, bytes EF BF BD, between a
    // and b, where Narrowed gives an empty string.
    EXPECT_EQ(host::Shown(lone),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(HostText, ANameWithAnUnpairedSurrogateIsLeftOutOfTheFolder) {
    TempFolder folder;
    folder.Write("plain", "");
    const std::wstring odd =
        host::Widened(Backslashed(host::FullPath(folder.Host()))) + L"\\x" + wchar_t(0xDC00);
    // Made with the wide call, as a lone surrogate has no UTF-8 form that a narrow name could
    // carry.
    const HANDLE file = CreateFileW(odd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        GTEST_SKIP() << "this file system cannot hold an unpaired surrogate in a name (wine "
                        "keeps names as UTF-8 on the Linux side)";
    }
    CloseHandle(file);
    std::vector<std::string> names;
    EXPECT_TRUE(host::ReadFolder(folder.Host(), names));
    EXPECT_EQ(names, std::vector<std::string>{"plain"});
    DeleteFileW(odd.c_str());
}
#endif

}  // namespace
