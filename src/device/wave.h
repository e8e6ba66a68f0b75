// The checks a WAV file passes before its bytes go to the sound output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace device {

// The largest WAV file the device plays: far more than any answer sound; a larger file is
// refused rather than read whole, and plays nothing.
inline constexpr std::size_t kLargestWaveFile = 16 * 1024 * 1024;

// The length of the RIFF WAVE file at the start of bytes (8 + the RIFF chunk's size) when
// that length and every chunk inside it fit the size bytes read, and a "fmt " chunk of at
// least 16 bytes comes before a "data" chunk; 0 otherwise. A sound decoder given only that
// many bytes never reserves more than the chunks hold.
std::size_t WaveLength(const std::uint8_t* bytes, std::size_t size);

}  // namespace device
