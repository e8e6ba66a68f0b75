/*
 * Turns a sound file held in memory into 16-bit samples, and such samples into a WAVE file.
 * DecodeSound hands libsndfile a set of callbacks that share one Memory cursor, checks the
 * header's channels and rate, then pulls blocks of floats that Append mixes and converts through
 * To16. MostSamples turns a file size into the sample budget that stops the loop. EncodeWave16
 * works apart from libsndfile and writes the header and samples byte by byte.
 */
#include "skintool/formats/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace skintool {
namespace {

constexpr std::size_t kWaveHeader = 44;
constexpr sf_count_t kBlockFrames = 4096;

// The bytes of the file, read by libsndfile through its virtual I/O as if from disk.
struct Memory {
    const std::vector<std::uint8_t>* bytes;
    // Stays between 0 and the size of bytes: Seek clamps it and Read advances it by no more than
    // what is left.
    sf_count_t at = 0;
};

sf_count_t Length(void* data) {
    return static_cast<sf_count_t>(static_cast<Memory*>(data)->bytes->size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* data) {
    auto* memory = static_cast<Memory*>(data);
    const sf_count_t size = Length(data);
    const sf_count_t base = whence == SEEK_CUR ? memory->at : whence == SEEK_END ? size : 0;
    // A seek before the start or past the end stays at the nearest end, as no read goes
    // beyond the bytes.
    memory->at = std::clamp<sf_count_t>(base + offset, 0, size);
    return memory->at;
}

sf_count_t Read(void* to, sf_count_t count, void* data) {
    auto* memory = static_cast<Memory*>(data);
    const sf_count_t left = Length(data) - memory->at;
    // A count beyond the end gives a short read, and a negative one gives nothing.
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
    if (taken > 0) {
        std::memcpy(to, memory->bytes->data() + memory->at, static_cast<std::size_t>(taken));
    }
    memory->at += taken;
    return taken;
}

// The file is opened for reading only, so this just fills its slot in the callback table.
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* data) {
    return static_cast<Memory*>(data)->at;
}

struct CloseFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseFile>;

// The mask drops the sample encoding and byte order, so a 16-bit and a float WAV get the same
// name. When libsndfile has no name for the type, the plain word "sound" stands in.
std::string FormatName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) {
        return "sound";
    }
    return info.name;
}

// A sample of -1 to 1 (a float file may hold more, or less than a number) as 16 bits; a 16-bit
// source comes back as it was, since libsndfile reads it as s / 32768.
std::int16_t To16(float value) {
    // A float file may hold anything: not-a-number is silence, infinities the loudest.
    if (std::isnan(value)) {
        return 0;
    }
    // Full scale needs the clamp: 1.0 scales to 32768, one above the largest 16-bit value, and
    // becomes 32767, while -1.0 fits exactly as -32768.
    const float scaled = std::nearbyint(value * 32768.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutId(std::vector<std::uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

// Appends the frames of block, mixed down to one channel when the file has more than two;
// false when that would pass mostSamples.
bool Append(const std::vector<float>& block, sf_count_t frames, int sourceChannels,
            std::size_t mostSamples, Sound& sound) {
    const auto count = static_cast<std::size_t>(frames);
    const std::size_t adding = count * static_cast<std::size_t>(sound.channels);
    // The subtraction cannot wrap, because this same check keeps the samples held at or below
    // mostSamples. A block that does not fit is refused whole, with nothing of it appended.
    if (adding > mostSamples - sound.samples.size()) {
        return false;
    }
    const auto source = static_cast<std::size_t>(sourceChannels);
    for (std::size_t frame = 0; frame < count; ++frame) {
        const float* first = block.data() + frame * source;
        if (sound.channels == sourceChannels) {
            for (std::size_t c = 0; c < source; ++c) {
                sound.samples.push_back(To16(first[c]));
            }
        } else {
            float sum = 0;
            for (std::size_t c = 0; c < source; ++c) {
                sum += first[c];
            }
            // The mean, not the sum, keeps the mix within the range of its channels: 0.9, 0.6 and
            // 0.0 give 0.5.
            sound.samples.push_back(To16(sum / static_cast<float>(sourceChannels)));
        }
    }
    return true;
}

}  // namespace

std::size_t MostSamples(std::size_t largestFile, int channels) {
    // Without this the unsigned subtraction below would wrap to a huge budget.
    if (largestFile <= kWaveHeader) {
        return 0;
    }
    const std::size_t frames =
        (largestFile - kWaveHeader) / (2 * static_cast<std::size_t>(std::max(channels, 1)));
    // Only whole frames count: 50 bytes in stereo leave 6 after the header, which is one frame of
    // 4 bytes, so 2 samples.
    return frames * static_cast<std::size_t>(std::max(channels, 1));
}

bool DecodeSound(const std::vector<std::uint8_t>& bytes, std::size_t largestWave, Sound& sound,
                 bool& tooLong, std::string& why) {
    tooLong = false;
    sound = Sound{};
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    // Declared before file, so that it is still alive when sf_close runs at the end of the scope.
    Memory memory{&bytes};
    SF_INFO info{};
    const SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (file == nullptr) {
        // With no handle to ask, a null one gives the reason the last open failed.
        why = sf_strerror(nullptr);
        return false;
    }
    // Also bounds the block buffer below, whose size grows with the channel count.
    if (info.channels < 1 || info.channels > 1024) {
        why = "it holds " + std::to_string(info.channels) + " channels";
        return false;
    }
    if (info.samplerate < 1 || info.samplerate > kHighestRate) {
        why = "its rate is " + std::to_string(info.samplerate) + " frames a second, the most is " +
              std::to_string(kHighestRate);
        return false;
    }
    sound.rate = info.samplerate;
    sound.sourceChannels = info.channels;
    sound.channels = info.channels <= 2 ? info.channels : 1;
    sound.format = FormatName(info.format);
    // A count that is not positive, or is SF_COUNT_MAX, is taken as unknown and stored as 0.
    sound.sourceFrames = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : 0;
    const std::size_t mostSamples = MostSamples(largestWave, sound.channels);
    // Sized by the file's own channels, not sound.channels, since mixing down happens only after
    // the read.
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames) *
                             static_cast<std::size_t>(info.channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(file.get(), block.data(), kBlockFrames);
        // Both the end of the sound and a read error stop the loop; sf_error tells them apart
        // afterwards.
        if (frames <= 0) {
            break;
        }
        if (!Append(block, frames, info.channels, mostSamples, sound)) {
            tooLong = true;
            why = "too long";
            return false;
        }
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        why = sf_strerror(file.get());
        return false;
    }
    if (sound.samples.empty()) {
        why = "it holds no sound";
        return false;
    }
    return true;
}

std::vector<std::uint8_t> EncodeWave16(const Sound& sound) {
    const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.rate);
    std::vector<std::uint8_t> out;
    out.reserve(kWaveHeader + dataSize);
    PutId(out, "RIFF");
    // The RIFF size leaves out its own id and size field, 8 of the 44 header bytes.
    Put32(out, 36 + dataSize);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes a second, at 2 bytes a sample: 44100 frames in stereo give 176400.
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    PutId(out, "data");
    Put32(out, dataSize);
    for (const std::int16_t sample : sound.samples) {
        // The cast keeps the bit pattern of a negative sample: -2 becomes 0xFFFE, written as FE
        // FF.
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

}  // namespace skintool
