// Sound through SDL's audio: one output opened on the first sound, fed through SDL's queue.
// Each sound is decoded by SDL from the bytes the device read and checked, and converted by
// SDL to the output's format before it is queued, so a new sound can replace the one
// playing at once. SDL never opens a file itself.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "device/backends/backend.h"
#include "device/backends/sdl/quiet.h"
#include "device/backends/sdl/window_state.h"
#include "device/buffer.h"

namespace {

constexpr std::uint64_t kLargestConversion = 256u * 1024 * 1024;

struct AudioOutput {
    bool tried = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
};

AudioOutput& Output() {
    static AudioOutput output;
    return output;
}

bool StartAudio(AudioOutput& output, const SDL_AudioSpec& wanted) {
    // Without a sound device the audio library prints lines of its own while SDL tries it;
    // the program says so once, in its own words.
    const sdl::QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    output.device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &output.spec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    return true;
}

bool OpenOutput(AudioOutput& output) {
    sdl::QuitAtExit();
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    if (!StartAudio(output, wanted)) {
        std::fprintf(stderr, "oraculix: no sound: cannot start audio (%s); running silent.\n",
                     SDL_GetError());
        return false;
    }
    if (output.device == 0) {
        std::fprintf(stderr, "oraculix: no sound: no audio device (%s); running silent.\n",
                     SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(output.device, 0);
    return true;
}

// The output, opened on the first call; 0 when there is none (said once).
SDL_AudioDeviceID OutputDevice() {
    AudioOutput& output = Output();
    if (!output.tried) {
        output.tried = true;
        OpenOutput(output);
    }
    return output.device;
}

// The sound in the output's format; empty when SDL cannot convert it.
device::Buffer<Uint8> Convert(const SDL_AudioSpec& from, const Uint8* samples, Uint32 length,
                              const SDL_AudioSpec& to) {
    SDL_AudioCVT conversion;
    if (SDL_BuildAudioCVT(&conversion, from.format, from.channels, from.freq, to.format,
                          to.channels, to.freq) < 0 ||
        conversion.len_mult < 1) {
        return {};
    }
    const std::uint64_t room =
        std::uint64_t{length} * static_cast<std::uint64_t>(conversion.len_mult);
    if (room > kLargestConversion) {
        return {};
    }
    device::Buffer<Uint8> converted;
    if (!converted.Allocate(static_cast<std::size_t>(room))) {
        return {};
    }
    std::copy(samples, samples + length, converted.begin());
    conversion.buf = converted.data();
    conversion.len = static_cast<int>(length);
    if (conversion.needed != 0 && SDL_ConvertAudio(&conversion) != 0) {
        return {};
    }
    converted.ShrinkTo(
        static_cast<std::size_t>(conversion.needed != 0 ? conversion.len_cvt : conversion.len));
    return converted;
}

}  // namespace

namespace backend {

bool PlayWave(const std::string&, const std::vector<std::uint8_t>& wave) {
    if (wave.empty() || wave.size() > INT32_MAX) {
        return false;
    }
    const SDL_AudioDeviceID device = OutputDevice();
    if (device == 0) {
        return false;
    }
    SDL_RWops* file = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    if (file == nullptr) {
        return false;
    }
    SDL_AudioSpec waveSpec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(file, 1, &waveSpec, &samples, &length) == nullptr) {
        return false;
    }
    const device::Buffer<Uint8> converted = Convert(waveSpec, samples, length, Output().spec);
    SDL_FreeWAV(samples);
    if (converted.empty()) {
        return false;
    }
    SDL_ClearQueuedAudio(device);
    return SDL_QueueAudio(device, converted.data(), static_cast<Uint32>(converted.size())) == 0;
}

}  // namespace backend
