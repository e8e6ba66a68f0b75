// oraculix-skin sound IN OUT.wav: any sound file to the 16-bit PCM WAVE the program plays.
#include <cstdio>
#include <string_view>

#include "device/wave.h"
#include "skintool/commands/commands.h"
#include "skintool/files/input_file.h"
#include "skintool/files/output_file.h"
#include "skintool/formats/sound_file.h"

namespace skintool {
namespace {

constexpr char kHelp[] =
    "Usage: oraculix-skin sound IN OUT.wav [--force]\n"
    "\n"
    "Writes the sound file IN (WAV of any form, FLAC, Ogg Vorbis, Opus, MP3, AIFF and the\n"
    "other formats libsndfile reads) as OUT.wav, the 16-bit PCM WAVE file the program\n"
    "plays, at IN's rate; mono and stereo stay so, more channels are mixed down to mono.\n"
    "The program plays WAV files of at most 16 MiB; a longer sound is refused, saying how\n"
    "long it may be.\n"
    "\n"
    "  --force  replace OUT.wav even when it is read-only\n"
    "  --help   show this help\n";

// Far more than a sound of 16 MiB as 16-bit PCM takes in any format (8 channels of 32-bit
// samples at 192 kHz are 16 times as large).
constexpr std::int64_t kLargestSoundFile = 256LL * 1024 * 1024;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::string ChannelsText(int channels) {
    return channels == 1   ? "mono"
           : channels == 2 ? "stereo"
                           : std::to_string(channels) + " channels";
}

// The limit is given as a time because IN may be in any format. MostSamples counts samples over
// all channels and each takes 2 bytes, so stereo at 44100 frames a second uses 176400 bytes a
// second, and 16 MiB hold about 95.1 s. The rate and channels of sound must be set even though
// decoding failed, since both are divided by here.
int SayTooLong(const Io& io, const std::string& in, const Sound& sound) {
    const double perSecond = static_cast<double>(sound.rate) * sound.channels * 2;
    const double most =
        static_cast<double>(MostSamples(device::kLargestWaveFile, sound.channels)) * 2 / perSecond;
    io.err << "oraculix-skin sound: " << in << ": ";
    // A sourceFrames of zero means the length of IN is not known; the message then gives the limit
    // alone.
    if (sound.sourceFrames > 0) {
        io.err << "the sound is " << Seconds(static_cast<double>(sound.sourceFrames) / sound.rate)
               << " long";
    } else {
        io.err << "the sound is longer than that";
    }
    io.err << "; the program plays WAV files of at most 16 MiB, which hold " << Seconds(most)
           << " of " << ChannelsText(sound.channels) << " at " << sound.rate
           << " frames a second: shorten it (or make it mono, or of a lower rate)\n";
    return kFailed;
}

}  // namespace

int RunSound(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {}, {"--force"}, "sound", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.size() != 2) {
        return UsageError(io, "sound", "expects a sound file and an output .wav");
    }
    const std::string& in = parsed.positional[0];
    const std::string& out = parsed.positional[1];
    // Tested before IN is opened, so a wrong output name costs no reading or decoding.
    if (!HasExtension(out, ".wav")) {
        io.err << "oraculix-skin sound: " << out
               << ": the program plays .wav files only; name the output NAME.wav\n";
        return kUsage;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    // This bounds the encoded file, while kLargestWaveFile below bounds the decoded sound: a small
    // compressed file can pass here and still be too long. The phrase ends up inside why, as in
    // "is 300 MiB, more than a sound the program plays takes (256 MiB)".
    if (!ReadInputFile(in, kLargestSoundFile, "a sound the program plays takes", bytes, why)) {
        io.err << "oraculix-skin sound: " << in << ": " << why << "\n";
        return kUsage;
    }
    Sound sound;
    bool tooLong = false;
    // A false result has two meanings, told apart by tooLong: the sound was understood but does
    // not fit, or it could not be decoded and why says the reason.
    if (!DecodeSound(bytes, device::kLargestWaveFile, sound, tooLong, why)) {
        if (tooLong) {
            return SayTooLong(io, in, sound);
        }
        io.err << "oraculix-skin sound: " << in << ": not a sound that can be read (" << why
               << ")\n";
        return kFailed;
    }
    // The input may be as large as 256 MiB and is not needed once decoded. clear alone keeps the
    // capacity, so shrink_to_fit asks for the memory back before the encoded copy is made.
    bytes.clear();
    bytes.shrink_to_fit();
    const std::vector<std::uint8_t> wave = EncodeWave16(sound);
    device::OutputFailure failure;
    // The view borrows the bytes of wave, which must live until the write returns. Its size is
    // passed along because PCM data may contain zero bytes.
    if (!WriteWhole(out, std::string_view(reinterpret_cast<const char*>(wave.data()), wave.size()),
                    parsed.Has("--force"), failure)) {
        return SayCannotWrite(io, "sound", failure);
    }
    // samples holds the samples of all channels, so 882000 of them in stereo are 441000 frames,
    // which at 44100 a second last 10.0 s.
    const double seconds = static_cast<double>(sound.samples.size()) / sound.channels / sound.rate;
    io.out << "wrote " << out << ": " << sound.format << " to 16-bit PCM WAVE, "
           << ChannelsText(sound.channels);
    if (sound.sourceChannels != sound.channels) {
        io.out << " (its " << sound.sourceChannels << " channels mixed down)";
    }
    io.out << ", " << sound.rate << " frames a second, " << Seconds(seconds) << "\n";
    return kClean;
}

}  // namespace skintool
