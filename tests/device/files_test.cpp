/*
 * Checks the device's C-style file calls against real files in a temporary folder. A test resets
 * the headless backend, stores exact bytes through TempFolder, opens them by device path with
 * crt::fopen or crt::_wfopen, and compares what comes back through fread, fgets and feof. Text
 * mode, line reads, whole records, path encodings and refusals are covered in turn. The
 * end-of-file flag is checked after a read that came up short, as reading is what sets it.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/backends/headless/control.h"
#include "device/files.h"
#include "device/host/text.h"
#include "support/skin_files.h"

namespace {

using testing_support::TempFolder;

// Reads until fread returns 0, so the end-of-file flag can be checked afterwards. Appending by
// count keeps zero bytes. The caller still closes the file.
std::string ReadAll(crt::FILE* file) {
    std::string bytes;
    char chunk[7];
    std::size_t got = 0;
    while ((got = crt::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, got);
    }
    return bytes;
}

TEST(Files, TextModeTurnsCrLfIntoLfAndBinaryModeKeepsTheBytes) {
    headless::Reset();
    TempFolder folder;
    struct Case {
        const char* mode;
        std::string stored;
        std::string read;
    };
    // Only a CR directly before an LF is dropped: the seven bytes of the third case come back as
    // six. The case with a zero byte gives its lengths, since a plain literal would end at the
    // zero.
    const Case cases[] = {
        {"r", "a\r\nb\r\n", "a\nb\n"},
        {"rt", "a\r\nb", "a\nb"},
        {"r", "a\rb\r\r\n\r", "a\rb\r\n\r"},  // a CR without LF stays
        {"r", std::string("x\0y\r\n", 5), std::string("x\0y\n", 4)},
        {"rb", "a\r\nb\r", "a\r\nb\r"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write("text.txt", c.stored);
        crt::FILE* file = crt::fopen(path.c_str(), c.mode);
        ASSERT_NE(file, nullptr) << c.mode;
        EXPECT_EQ(ReadAll(file), c.read) << c.mode << " " << c.stored;
        EXPECT_NE(crt::feof(file), 0);
        EXPECT_EQ(crt::fclose(file), 0);
    }
}

TEST(Files, FgetsStopsAfterALineFeedOrAtTheBufferSize) {
    headless::Reset();
    TempFolder folder;
    const std::string path = folder.Write("lines.txt", "ab\r\ncdefg\r\nlast");
    crt::FILE* file = crt::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char buffer[5];
    // Five bytes hold four characters and the terminator. "cdefg" and its line feed therefore take
    // two calls, "cdef" then "g\n", and "last" fills the buffer with no line feed.
    const char* expected[] = {"ab\n", "cdef", "g\n", "last"};
    for (const char* line : expected) {
        // A null return must stop the test here, or the next line would compare what an earlier
        // call left in the buffer.
        ASSERT_EQ(crt::fgets(buffer, sizeof buffer, file), buffer);
        EXPECT_STREQ(buffer, line);
    }
    EXPECT_EQ(crt::fgets(buffer, sizeof buffer, file), nullptr);
    EXPECT_NE(crt::feof(file), 0);
    crt::fclose(file);
}

TEST(Files, RawRecordsAndAShortLastRecord) {
    headless::Reset();
    TempFolder folder;
    const std::string path = folder.Write("data.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
    crt::FILE* file = crt::_wfopen(device::Utf8ToUtf16(path).c_str(), u"rb");
    ASSERT_NE(file, nullptr);
    unsigned char record[4] = {};
    // fread counts complete records: four of the six bytes make one, and the two left over make
    // none but do reach the end.
    EXPECT_EQ(crt::fread(record, 4, 1, file), 1u);
    EXPECT_EQ(record[3], 4);
    EXPECT_EQ(crt::feof(file), 0);
    EXPECT_EQ(crt::fread(record, 4, 1, file), 0u);
    EXPECT_NE(crt::feof(file), 0);
    crt::fclose(file);
}

TEST(Files, AnsiAndWidePathsReachTheSameHostFile) {
    headless::Reset();
    TempFolder folder;
    folder.Write("caf\xc3\xa9.ini", "x");                 // the host name is UTF-8
    const std::string ansi = folder.Path("caf\xe9.ini");  // 0xE9 is e acute in the code page
    crt::FILE* narrow = crt::fopen(ansi.c_str(), "r");
    ASSERT_NE(narrow, nullptr);
    crt::fclose(narrow);
    // WidePath is given the UTF-8 spelling, whereas Path above was given the code page's single
    // byte.
    const std::u16string wide = folder.WidePath("caf\xc3\xa9.ini");
    crt::FILE* file = crt::_wfopen(wide.c_str(), u"rt");
    ASSERT_NE(file, nullptr);
    crt::fclose(file);
}

TEST(Files, WhatDoesNotOpen) {
    headless::Reset();
    TempFolder folder;
    const std::string path = folder.Write("a.ini", "x");
    folder.Write("sub/b.ini", "y");
    EXPECT_EQ(crt::fopen(folder.Path("missing.ini").c_str(), "r"), nullptr);
    EXPECT_EQ(crt::fopen(folder.Path("sub").c_str(), "r"), nullptr);  // a folder
    // Any mode that could write is refused, even for a file that exists and can be read.
    EXPECT_EQ(crt::fopen(path.c_str(), "w"), nullptr);
    EXPECT_EQ(crt::fopen(path.c_str(), "r+"), nullptr);
    EXPECT_EQ(crt::fopen(path.c_str(), nullptr), nullptr);
    EXPECT_EQ(crt::fopen(nullptr, "r"), nullptr);
    EXPECT_EQ(crt::_wfopen(nullptr, u"r"), nullptr);
    EXPECT_EQ(crt::_wfopen(folder.WidePath("a.ini").c_str(), u"a"), nullptr);
    EXPECT_EQ(crt::fclose(nullptr), -1);
    char buffer[4];
    // A null stream reads as nothing, so a loop such as ReadAll's ends at once.
    EXPECT_EQ(crt::fgets(buffer, sizeof buffer, nullptr), nullptr);
    EXPECT_EQ(crt::fread(buffer, 1, sizeof buffer, nullptr), 0u);
}

}  // namespace
