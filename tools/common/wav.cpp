/*
 * Wraps mono 16-bit samples in a WAVE header in memory; the sizes precede the samples, so they are
 * computed from the sample count first.
 */
#include "common/wav.h"

#include "skintool/formats/bytes.h"

namespace tools {

std::vector<std::uint8_t> EncodeWav16(int sampleRate, const std::vector<std::int16_t>& samples) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    skintool::ByteWriter out;
    out.Bytes("RIFF");
    // Counts all that follows this field: the WAVE tag, the fmt chunk, the data header and the
    // samples. Three samples give 36 + 6 = 42.
    out.U32(4 + 8 + 16 + 8 + dataBytes);
    out.Bytes("WAVE");
    out.Bytes("fmt ");
    out.U32(16);
    out.U16(1);  // PCM
    out.U16(kChannels);
    out.U32(static_cast<std::uint32_t>(sampleRate));
    out.U32(static_cast<std::uint32_t>(sampleRate) * kChannels * kBytesPerSample);
    out.U16(kChannels * kBytesPerSample);
    out.U16(16);
    out.Bytes("data");
    out.U32(dataBytes);
    for (std::int16_t sample : samples) {
        out.U16(static_cast<std::uint16_t>(sample));
    }
    return out.Take();
}

}  // namespace tools
