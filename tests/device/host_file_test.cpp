// Every way the device opens a file turns away anything but a regular file at once, and
// reads no more than its bound.
#include "device/host/file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "device/files.h"
#include "device/gdi.h"
#include "device/host/text.h"
#include "device/sound.h"
#include "support/non_regular_files.h"
#include "support/skin_files.h"

namespace {

using testing_support::kSpecialKinds;
using testing_support::SpecialKind;
using testing_support::TempFolder;
using testing_support::Watchdog;

// One way to open a file, given a device path. An opener releases what it opened and reports only
// whether that worked. The name labels failures and also selects the sample file in the test
// below.
struct Opener {
    const char* name;
    bool (*opens)(const std::string& devicePath);
};

// Closes without checking for null first, which fclose answers with -1.
bool CrtOpens(const std::string& path, const char* mode) {
    crt::FILE* file = crt::fopen(path.c_str(), mode);
    crt::fclose(file);
    return file != nullptr;
}

// An opener added here is tried against every special kind. The lambdas capture nothing, as they
// must convert to a plain function pointer.
const Opener kOpeners[] = {
    {"fopen text", [](const std::string& path) { return CrtOpens(path, "r"); }},
    {"fopen binary", [](const std::string& path) { return CrtOpens(path, "rb"); }},
    {"_wfopen",
     [](const std::string& path) {
         crt::FILE* file = crt::_wfopen(device::Utf8ToUtf16(path).c_str(), u"rb");
         crt::fclose(file);
         return file != nullptr;
     }},
    {"SHLoadDIBitmap",
     [](const std::string& path) {
         HBITMAP bitmap = SHLoadDIBitmap(device::Utf8ToUtf16(path).c_str());
         DeleteObject(bitmap);
         return bitmap != nullptr;
     }},
    {"PlaySoundW",
     [](const std::string& path) {
         return PlaySoundW(device::Utf8ToUtf16(path).c_str(), nullptr, SND_FILENAME) == TRUE;
     }},
};

TEST(HostFile, OnlyRegularFilesOpenAndNothingWaits) {
    ORACULIX_SKIP_WITHOUT_SPECIAL_FILES();
    headless::Reset();
    TempFolder folder;
    const std::string regular =
        folder.Write("regular", testing_support::WaveFile("ab"));  // also a WAV, for PlaySoundW
    const std::string picture =
        folder.Write("picture.bmp", testing_support::BmpTrueColor(1, 1, {0xFF0000}));
    for (const Opener& opener : kOpeners) {
        // SHLoadDIBitmap needs a real bitmap to succeed, so it alone gets the picture. Renaming
        // its table entry would hand it the WAV.
        const bool isPicture = std::string(opener.name) == "SHLoadDIBitmap";
        // Without this check an opener that refused everything would pass the rest of the loop.
        EXPECT_TRUE(opener.opens(isPicture ? picture : regular)) << opener.name;
        for (const SpecialKind& kind : kSpecialKinds) {
            const std::string name = std::string(opener.name) + " of " + kind.name;
            std::string host = folder.Host() + "/special";
            for (char& c : host) {
                c = c == ' ' ? '_' : c;
            }
            // Held until the end of the loop body, so whatever MakeSpecial returned outlives the
            // attempt to open.
            const auto keep = testing_support::MakeSpecial(kind, host);
            {
                // The inner block limits the watchdog to this one open, and the name tells which
                // opener and kind it was watching.
                Watchdog watchdog(name);
                EXPECT_FALSE(opener.opens(folder.Path("special"))) << name;
            }
            // Both names are cleared because the next kind is made at the same path. remove_all
            // accepts a name that is not there.
            std::filesystem::remove_all(host);
            std::filesystem::remove_all(host + ".target");
        }
    }
}

TEST(HostFile, ReadsStopAtTheirBounds) {
    headless::Reset();
    TempFolder folder;
    constexpr std::size_t kTextBound = 4 * 1024 * 1024;
    const std::string large = folder.Write("large.ini", std::string(kTextBound + 100, 'x'));
    crt::FILE* file = crt::fopen(large.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The buffer has room for the whole file, so a short count can only come from the bound:
    // 4194304 of 4194404 bytes arrive, and the stream then reports its end.
    std::vector<char> bytes(kTextBound + 100);
    EXPECT_EQ(crt::fread(bytes.data(), 1, bytes.size(), file), kTextBound);
    EXPECT_NE(crt::feof(file), 0);
    crt::fclose(file);

    std::vector<std::uint8_t> whole;
    const std::string host = folder.Host() + "/large.ini";
    // The limit is inclusive, and a larger file fails outright instead of being cut: 4194404 bytes
    // pass with a limit of 4194404 and fail with 4194403.
    EXPECT_TRUE(device::ReadWholeHostFile(host, kTextBound + 100, whole));
    EXPECT_EQ(whole.size(), kTextBound + 100);
    EXPECT_FALSE(device::ReadWholeHostFile(host, kTextBound + 99, whole));
    // The earlier successful read filled this vector, so empty here means that a failure clears
    // it.
    EXPECT_TRUE(whole.empty());
    EXPECT_FALSE(device::ReadWholeHostFile(host + ".missing", kTextBound, whole));
}

}  // namespace
