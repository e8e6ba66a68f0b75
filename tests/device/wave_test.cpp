/*
 * Checks device::WaveLength against byte strings built in memory: for a sound WAVE file it must
 * give the length of the RIFF chunk with its header, and 0 for a damaged or foreign one. Riff and
 * Format put together files whose chunks differ from those of WaveFile, and LengthOf hands the
 * bytes over with their count.
 */
#include "device/wave.h"

#include <gtest/gtest.h>

#include <string>

#include "support/skin_files.h"

namespace {

using testing_support::PutU32;
using testing_support::RiffChunk;
using testing_support::U32;
using testing_support::WaveFile;

// The bytes left at zero include the sample rate, so a length must not depend on it.
std::string Format(std::size_t size = 16) {
    std::string format(size, '\0');
    format[0] = 1;  // PCM
    format[2] = 1;  // mono
    return format;
}

// The size field counts "WAVE" and the chunks but not the 8 bytes before them: 34 bytes of chunks
// give 38 in a file of 46.
std::string Riff(const std::string& chunks) {
    return "RIFF" + U32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

std::size_t LengthOf(const std::string& bytes) {
    return device::WaveLength(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(Wave, ChunksMustFitTheBytesRead) {
    const std::string good = WaveFile("abcd");
    std::string hugeData = WaveFile("abcd");
    // With 32-bit arithmetic 44 + 0xFFFFFFF0 wraps to 28, which would seem to fit.
    PutU32(hugeData, 40, 0xFFFFFFF0u);  // the data chunk claims 4 GiB
    std::string longRiff = good;
    PutU32(longRiff, 4, static_cast<std::uint32_t>(good.size()));  // 8 bytes more than there are
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t length;
    };
    const Case cases[] = {
        {"a PCM file", good, good.size()},
        {"bytes after the RIFF chunk are not handed on", good + "trailing", good.size()},
        {"a chunk between fmt and data",
         Riff(RiffChunk("fmt ", Format()) + RiffChunk("LIST", "odd") + RiffChunk("data", "ab")),
         Riff(RiffChunk("fmt ", Format()) + RiffChunk("LIST", "odd") + RiffChunk("data", "ab"))
             .size()},
        {"a data chunk claiming 4 GiB", hugeData, 0},
        {"a RIFF chunk longer than the file", longRiff, 0},
        {"a cut file", good.substr(0, good.size() - 1), 0},
        {"a format of 14 bytes", Riff(RiffChunk("fmt ", Format(14)) + RiffChunk("data", "ab")), 0},
        {"data before the format", Riff(RiffChunk("data", "ab") + RiffChunk("fmt ", Format())), 0},
        {"no data", Riff(RiffChunk("fmt ", Format())), 0},
        {"no format", Riff(RiffChunk("data", "ab")), 0},
        {"not RIFF", "RIFX" + good.substr(4), 0},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), 0},
        {"shorter than a header", "RIFF", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LengthOf(c.bytes), c.length) << c.what;
    }
}

}  // namespace
