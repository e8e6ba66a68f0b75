// Sounds of any format an author has (WAV forms, FLAC, Ogg Vorbis, MP3, AIFF ...) read
// through libsndfile, and the one form the program plays written: 16-bit PCM WAVE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace skintool {

struct Sound {
    int rate = 0;                       // frames a second
    int channels = 0;                   // 1 or 2
    int sourceChannels = 0;             // as the file held them; more than 2 are mixed down to 1
    std::string format;                 // what the file was, as libsndfile names it ("FLAC", "WAV")
    std::int64_t sourceFrames = 0;      // the frames the file says it holds; 0 when it does not
    std::vector<std::int16_t> samples;  // the channels of each frame in turn
};

// The most frames a second a sound may have; libsndfile reads higher rates, which no
// handheld's sound output takes.
inline constexpr int kHighestRate = 192000;

// Decodes the sound file held in bytes into sound, keeping no more than a 16-bit WAVE file
// of largestWave bytes holds. False, with why set, when bytes is no sound libsndfile reads,
// its rate or channels are out of range, or it is longer than that (then tooLong is true,
// and sound's rate, channels and sourceFrames say how long it is).
bool DecodeSound(const std::vector<std::uint8_t>& bytes, std::size_t largestWave, Sound& sound,
                 bool& tooLong, std::string& why);

// The 16-bit PCM WAVE file of the sound: a 44-byte header and the samples.
std::vector<std::uint8_t> EncodeWave16(const Sound& sound);

// The most samples of a sound whose 16-bit WAVE file is at most largestFile bytes.
std::size_t MostSamples(std::size_t largestFile, int channels);

}  // namespace skintool
