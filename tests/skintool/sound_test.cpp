// oraculix-skin sound: sound files of every format an author has, written as the WAV the
// device plays, checked with the device's own WAV rules and SDL's loader.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "device/wave.h"
#include "skin_fixture.h"

namespace skintool_test {
namespace {

namespace fs = std::filesystem;

// The little-endian 16-bit number at bytes[at]. The casts to unsigned char stop a byte such as
// 0x80 from becoming negative and setting the high bits, and at() throws when the position lies
// past the end.
std::uint16_t U16At(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                      static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

// A tone of frames frames in every channel (each a little louder than the one before), as
// 16-bit values, written by libsndfile in format.
std::vector<short> WriteTone(const std::string& path, int format, int rate, int channels,
                             sf_count_t frames) {
    // For writing, libsndfile takes the rate, channel count and format from this structure, so
    // they are filled in before sf_open.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    std::vector<short> samples;
    for (sf_count_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Different levels tell the channels apart: in stereo the peaks are 6000 and 12000, so
            // swapped or doubled channels would fail an exact comparison. The samples are
            // interleaved, all channels of one frame before the next frame.
            const double level = 6000.0 * (c + 1);
            samples.push_back(static_cast<short>(
                std::lround(level * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / rate))));
        }
    }
    // The EXPECT above records a failure but does not leave the function, so a file that did not
    // open has to be caught before it is written to.
    if (file == nullptr) {
        return samples;
    }
    // libsndfile writes 16-bit values into a float file as they are, not scaled to -1 to 1
    // as float sound files hold them, and its MP3 encoder scales stereo 16-bit values
    // wrongly: those and the other lossy codecs are given the scaled values.
    const int subtype = format & SF_FORMAT_SUBMASK;
    // A format joins a container and an encoding. A float WAV is recognised by its subtype, while
    // Ogg and MPEG files are recognised by their container whatever the codec.
    const int major = format & SF_FORMAT_TYPEMASK;
    if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE || major == SF_FORMAT_OGG ||
        major == SF_FORMAT_MPEG) {
        std::vector<float> scaled;
        for (const short sample : samples) {
            // Dividing by a power of two loses nothing in a float: 12000 becomes 0.3662109375, and
            // times 32768 it is 12000 again. That is why the float WAV can be compared exactly.
            scaled.push_back(static_cast<float>(sample) / 32768.0f);
        }
        // The count is in frames, not in single values; the vector holds frames times channels of
        // them.
        sf_writef_float(file, scaled.data(), frames);
    } else {
        sf_writef_short(file, samples.data(), frames);
    }
    // Closing completes the file's header and data, so it must happen before a command reads the
    // file.
    sf_close(file);
    return samples;
}

// What ReadWave found in a file, with the samples interleaved. The zeros remain when the file is
// too short for a header, so a caller's comparisons then fail.
struct Wave {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::vector<short> samples;
};

// The file as the device takes it: whole, by its own rules, and loaded by SDL.
Wave ReadWave(const std::string& path) {
    const std::string bytes = ReadHostFile(path);
    Wave wave;
    EXPECT_LE(bytes.size(), device::kLargestWaveFile);
    EXPECT_EQ(device::WaveLength(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              bytes.size())
        << path;
    // The checks above do not stop the function, and the fixed offsets below need the full 44-byte
    // header.
    if (bytes.size() < 44) {
        return wave;
    }
    // These offsets hold for a file whose 16-byte format chunk comes first and whose data chunk
    // follows directly. A chunk placed between them would move the samples away from byte 44.
    wave.format = U16At(bytes, 20);
    wave.channels = U16At(bytes, 22);
    wave.rate = U32At(bytes, 24);
    wave.bits = U16At(bytes, 34);
    // Stops before a lone last byte, which would not make a whole sample.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        // The cast gives the sign back: 0x8000 becomes -32768.
        wave.samples.push_back(static_cast<short>(U16At(bytes, at)));
    }
    SDL_AudioSpec spec;
    Uint8* loaded = nullptr;
    Uint32 length = 0;
    // SDL allocates the buffer, and it is released right away because just the success of loading
    // matters. After a failure the pointer is null, which SDL_FreeWAV accepts.
    EXPECT_NE(SDL_LoadWAV(path.c_str(), &spec, &loaded, &length), nullptr) << SDL_GetError();
    SDL_FreeWAV(loaded);
    return wave;
}

TEST(SoundCommand, EveryFormatBecomesTheWaveTheDevicePlays) {
    struct Case {
        const char* name;
        int format;
        int rate;
        int channels;
        int channelsOut;
        bool exact;  // lossless: the samples come back as written
    };
    // Mono and stereo keep their channels, six channels become one, and the rate stays the same
    // throughout. The 8-bit WAV is not exact, although it is plain PCM, because the low byte of
    // the samples is lost when it is written.
    const Case cases[] = {
        {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 1, true},
        {"in-24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, 2, true},
        {"in-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2, 2, true},
        {"in-8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 1, false},
        {"in-adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 11025, 1, 1, false},
        {"in-alaw.wav", SF_FORMAT_WAV | SF_FORMAT_ALAW, 8000, 1, 1, false},
        {"in-6.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 6, 1, false},
        {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 2, true},
        {"in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 2, false},
        {"in.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1, 1, false},
        {"in.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 2, false},
        {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 32000, 1, 1, true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string in = folder.Host() + "/" + c.name;
        const std::string out = folder.Host() + "/answer.wav";
        // A quarter of a second, rounded down: 11025 frames at 44100, and 2756 at 11025.
        const sf_count_t frames = c.rate / 4;
        const std::vector<short> written = WriteTone(in, c.format, c.rate, c.channels, frames);
        const Result result = Kit({"sound", in, out});
        ASSERT_EQ(result.status, 0) << c.name << ": " << result.err;
        EXPECT_EQ(result.out.rfind("wrote " + out + ": ", 0), 0u) << result.out;
        EXPECT_EQ(result.out.find(": sound to"), std::string::npos) << result.out;
        const Wave wave = ReadWave(out);
        EXPECT_EQ(wave.format, 1) << c.name;
        EXPECT_EQ(wave.bits, 16) << c.name;
        EXPECT_EQ(wave.channels, c.channelsOut) << c.name;
        EXPECT_EQ(wave.rate, static_cast<std::uint32_t>(c.rate)) << c.name;
        // Comparing whole vectors checks the length as well, so a lossless conversion may neither
        // add nor drop a frame.
        if (c.exact) {
            EXPECT_EQ(wave.samples, written) << c.name;
            continue;
        }
        // A lossy codec may add frames of its own around the sound; its loudness stays.
        const std::size_t outFrames = wave.samples.size() / c.channelsOut;
        // For the MP3 of 11025 frames the bounds are 9922 and 26146, which leaves room for the
        // silence and padding of an encoder but not for a lost part of the sound.
        EXPECT_GE(outFrames, static_cast<std::size_t>(frames) * 9 / 10) << c.name;
        EXPECT_LE(outFrames, static_cast<std::size_t>(frames) * 2 + 4096) << c.name;
        short loudest = 0;
        for (const short sample : wave.samples) {
            loudest = std::max<short>(loudest, static_cast<short>(std::abs(sample)));
        }
        // Mixed down, six channels of 6000 to 36000 average to 21000.
        const double expected = c.channels > 2 ? 21000 : 6000.0 * c.channels;
        // The peak is taken over all channels, so stereo is measured by its louder one: 12000,
        // with 9600 to 14400 accepted.
        EXPECT_NEAR(loudest, expected, expected * 0.2) << c.name;
    }
}

TEST(SoundCommand, FloatSamplesBeyondAnyLevelAreClampedAndNotANumberIsSilence) {
    TempFolder folder;
    const std::string in = folder.Host() + "/odd.wav";
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(in.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    // The file is mono, so these six values are six frames. They are written as floats directly,
    // since WriteTone starts from 16-bit samples and cannot produce values outside their range.
    const float samples[] = {std::nanf(""), HUGE_VALF, -HUGE_VALF, 2.0f, -2.0f, 0.5f};
    sf_writef_float(file, samples, 6);
    sf_close(file);
    const std::string out = folder.Host() + "/answer.wav";
    ASSERT_EQ(Kit({"sound", in, out}).status, 0);
    // The limits are not symmetrical: values above the range end at 32767 and those below at
    // -32768. 0.5 gives 16384, which shows a scale of 32768.
    EXPECT_EQ(ReadWave(out).samples, (std::vector<short>{0, 32767, -32768, 32767, -32768, 16384}));
}

TEST(SoundCommand, ASoundPastTheDevicesLimitIsRefusedSayingHowLongItMayBe) {
    TempFolder folder;
    const std::string in = folder.Host() + "/long.flac";
    const std::string out = folder.Host() + "/answer.wav";
    // 100 s of stereo at 48 kHz: 18.3 MiB as 16-bit PCM, a small file as FLAC.
    WriteTone(in, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, 48000 * 100);
    // A recognisable old output shows below that a refused conversion leaves the existing file as
    // it was.
    folder.Write("answer.wav", "the old file");
    const Result result = Kit({"sound", in, out});
    EXPECT_EQ(result.status, 1);
    // The limit of 16777216 bytes divided by 192000 bytes a second (48000 frames of 4 bytes) is
    // 87.38 s, shown as 87.4.
    EXPECT_NE(result.err.find("the sound is 100.0 s long; the program plays WAV files of at most "
                              "16 MiB, which hold 87.4 s of stereo at 48000 frames a second"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ReadHostFile(out), "the old file");
    // Just inside the limit it converts.
    WriteTone(in, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, 48000 * 87);
    // 87 s take 16704000 bytes, which with the header still fit under 16777216.
    EXPECT_EQ(Kit({"sound", in, out}).status, 0);
    // The result is not needed: the expectations inside ReadWave check the size limit, the
    // device's rules and SDL's loading.
    ReadWave(out);
}

TEST(SoundCommand, WhatIsNoSoundIsAClearMessage) {
    TempFolder folder;
    // The skin supplies a readable answer.wav, so the cases that use it as input fail because of
    // their output name or folder.
    WriteSkin(folder);
    folder.Write("text.mp3", "not a sound at all");
    folder.Write("empty.wav", "");
    fs::create_directory(folder.Host() + "/folder.ogg");
    const std::string h = folder.Host();
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"sound"}, 2, "expects a sound file and an output .wav"},
        {{"sound", h + "/answer.wav", h + "/out.mp3"}, 2, "name the output NAME.wav"},
        {{"sound", h + "/none.ogg", h + "/out.wav"}, 2, "none.ogg"},
        {{"sound", h + "/folder.ogg", h + "/out.wav"}, 2, "folder.ogg"},
        {{"sound", h + "/text.mp3", h + "/out.wav"}, 1, "not a sound that can be read"},
        {{"sound", h + "/empty.wav", h + "/out.wav"}, 1, "not a sound that can be read"},
        {{"sound", h + "/answer.wav", h + "/no/out.wav"}, 1, "cannot write"},
    };
    // Missing inputs, folders and badly named outputs give status 2; a file that holds no sound,
    // or an output that cannot be written, gives 1.
    for (const auto& c : cases) {
        const Result result = Kit(c.args);
        EXPECT_EQ(result.status, c.status) << c.message << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Looked at once after the loop, because the cases share this output name and none of them may
    // leave a file.
    EXPECT_FALSE(fs::exists(h + "/out.wav"));
    EXPECT_FALSE(fs::exists(h + "/no"));
}

TEST(SoundCommand, CheckSuggestsItForASoundInAnotherFormat) {
    TempFolder folder;
    WriteSkin(folder);
    fs::remove(folder.Host() + "/answer.wav");
    // The capital letter is deliberate in the expected text: the advice has to name the file as it
    // is spelled in the folder, while the output keeps the name answer.wav.
    WriteTone(folder.Host() + "/Answer.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1,
              4410);
    const Result result = Kit({"check", folder.Host(), "--screen", "40x60"});
    EXPECT_NE(
        result.out.find("answer.wav: error: no such file; no sound plays on an answer; "
                        "convert Answer.mp3 with `oraculix-skin sound Answer.mp3 answer.wav`"),
        std::string::npos)
        << result.out;
}

TEST(SoundCommand, CheckSuggestsItForASoundTheProgramCannotPlay) {
    TempFolder folder;
    WriteSkin(folder);
    // An Ogg Vorbis file named as the sound the skin plays.
    WriteTone(folder.Host() + "/answer.wav", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 2205);
    // The screen is given as 40x60 to match the fixture's background, so the size of the picture
    // adds no finding of its own.
    const Result result = Kit({"check", folder.Host(), "--screen", "40x60"});
    EXPECT_NE(result.out.find("convert it with `oraculix-skin sound answer.wav answer.wav`"),
              std::string::npos)
        << result.out;
    // Converted in place as advised, the skin is clean.
    const std::string sound = folder.Host() + "/answer.wav";
    // Input and output are the same path, so this works only if the sound has been read before its
    // file is replaced.
    ASSERT_EQ(Kit({"sound", sound, sound}).status, 0);
    // The whole output is compared, not searched, so a single leftover finding would fail the
    // test.
    EXPECT_EQ(Kit({"check", folder.Host(), "--screen", "40x60"}).out, "0 errors, 0 warnings\n");
}

}  // namespace
}  // namespace skintool_test
