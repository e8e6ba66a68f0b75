// RIFF WAVE files of 16-bit PCM samples, one channel.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

std::vector<std::uint8_t> EncodeWav16(int sampleRate, const std::vector<std::int16_t>& samples);

}  // namespace tools
