#include "device/sound.h"

#include <string>

#include "device/backend.h"
#include "device/paths.h"

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
    if (sound == nullptr || (flags & SND_FILENAME) == 0) {
        return FALSE;
    }
    return backend::PlayWave(device::HostPath(sound)) ? TRUE : FALSE;
}
