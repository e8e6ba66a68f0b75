// Sound through PlaySoundW from memory: the device has read and checked the WAV file's
// bytes, and Windows plays them asynchronously from a copy kept here until the next sound
// replaces it (a sound still playing is stopped first, so its bytes are never freed under
// it). PlaySoundW answers TRUE also where no audio device is: Windows then plays nothing.
#include "device/backends/win32/window_state.h"
// After windows.h, which it needs.
#include <mmsystem.h>

namespace {

std::vector<std::uint8_t>& Playing() {
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

}  // namespace

namespace backend {

bool PlayWave(const std::string&, const std::vector<std::uint8_t>& wave) {
    PlaySoundW(nullptr, nullptr, 0);
    std::vector<std::uint8_t>& playing = Playing();
    playing = wave;
    if (playing.empty()) {
        return false;
    }
    return PlaySoundW(reinterpret_cast<LPCWSTR>(playing.data()), nullptr,
                      SND_MEMORY | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

}  // namespace backend
