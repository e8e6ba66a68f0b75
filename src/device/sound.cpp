/*
 * Turns a device path into a host file, trims its bytes to the WAV data and lets the backend play
 * them, whose answer becomes the result.
 */
#include "device/sound.h"

#include <cstdint>
#include <string>
#include <vector>

#include "device/backends/backend.h"
#include "device/host/file.h"
#include "device/setup/paths.h"
#include "device/wave.h"

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
    if (sound == nullptr || (flags & SND_FILENAME) == 0) {
        return FALSE;
    }
    const std::string hostPath = device::HostPath(sound);
    std::vector<std::uint8_t> wave;
    if (device::ReadWholeHostFile(hostPath, device::kLargestWaveFile, wave)) {
        // WaveLength gives 0 for a malformed file, which empties wave; otherwise bytes after the
        // RIFF chunk are cut off.
        wave.resize(device::WaveLength(wave.data(), wave.size()));
    }
    return backend::PlayWave(hostPath, wave) ? TRUE : FALSE;
}
