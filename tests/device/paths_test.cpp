/*
 * Checks how a device path becomes a host path and how text passes between UTF-8 and UTF-16. A
 * path below the program's folder lands in the host folder set for the program; other paths keep
 * their parts below the host's root. The program's location is shared state, so each test of paths
 * resets the headless device first and only then sets a location.
 */
#include <gtest/gtest.h>

#include "device/backends/headless/control.h"
#include "device/host/host.h"
#include "device/host/text.h"
#include "device/setup/paths.h"

namespace {

// Host paths are joined with the host's separator.
#ifdef _WIN32
const std::string S = "\\";
#else
const std::string S = "/";
#endif

TEST(Paths, ProgramFolderMapsToTheExecutablesHostFolder) {
    headless::Reset();
    const std::u16string module = device::ModuleFileName();
    ASSERT_EQ(module.rfind(u"\\Program Files\\Oraculix\\", 0), 0u);
    const std::string host = device::HostPath(u"\\Program Files\\Oraculix\\skin.ini");
    // The last nine characters are the separator and the eight of "skin.ini".
    EXPECT_EQ(host.substr(host.size() - 9), S + "skin.ini");
    EXPECT_TRUE(device::host::IsAbsolute(host)) << host;
}

TEST(Paths, HostFolderOutsideTheCodePageStillWorks) {
    headless::Reset();
    // The host folder holds U+4E2D, which Windows-1252 lacks, so the result cannot have passed
    // through that code page.
    headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", "/tmp/\xe4\xb8\xad/x");
    EXPECT_EQ(device::HostPathFromAnsi("\\Program Files\\Oraculix\\a\\b.bmp"),
              "/tmp/\xe4\xb8\xad/x" + S + "a" + S + "b.bmp");
    // Device names are not case-sensitive.
    EXPECT_EQ(device::HostPath(u"\\program files\\ORACULIX\\c.ini"),
              "/tmp/\xe4\xb8\xad/x" + S + "c.ini");
}

TEST(Paths, OtherDevicePathsAreTheHostsFromItsRoot) {
    headless::Reset();
    EXPECT_EQ(device::HostPath(u"\\tmp\\fixture\\a.ini"), S + "tmp" + S + "fixture" + S + "a.ini");
    // 0xE9 in the code page is e with acute accent, two bytes in UTF-8.
    EXPECT_EQ(device::HostPathFromAnsi("\\tmp\\caf\xe9"), S + "tmp" + S + "caf\xc3\xa9");
}

TEST(Paths, ProgramAtTheRoot) {
    headless::Reset();
    headless::SetProgramLocation(u"\\oraculix", "/tmp/skin");
    EXPECT_EQ(device::HostPath(u"\\fonts.ini"), "/tmp/skin" + S + "fonts.ini");
}

TEST(Paths, Utf8AndUtf16) {
    // U+1F600 lies above U+FFFF and so becomes the pair D83D DE00, which must join again into four
    // bytes on the way back.
    EXPECT_EQ(device::Utf8ToUtf16("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
              (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(device::Utf16ToUtf8(std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}),
              "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    // Broken input becomes the replacement character, never a read past the end.
    EXPECT_EQ(device::Utf8ToUtf16("\xe2\x82"), (std::u16string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(device::Utf16ToUtf8(std::u16string{0xD800}), "\xef\xbf\xbd");
}

}  // namespace
