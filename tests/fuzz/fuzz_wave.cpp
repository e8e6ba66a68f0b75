// The WAV check, and SDL's decoder on what passes it: a file that passes must decode within
// memory proportional to its size (the fuzzer's allocation limit catches anything else).
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "device/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t length = device::WaveLength(data, size);
    if (length == 0 || length > INT32_MAX) {
        return 0;
    }
    SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(length));
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 sampleBytes = 0;
    if (SDL_LoadWAV_RW(bytes, 1, &spec, &samples, &sampleBytes) != nullptr) {
        SDL_FreeWAV(samples);
    }
    return 0;
}
