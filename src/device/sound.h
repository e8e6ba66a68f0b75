// Sounds of the handheld.
#pragma once

#include "device/types.h"

// With SND_FILENAME, sound is the device path of a WAV file: it starts playing, replacing
// any sound still playing, and the call returns at once (the device always plays in the
// background, with or without SND_ASYNC). TRUE when it started; FALSE, playing nothing,
// when sound is null, SND_FILENAME is missing (the device has no sound aliases or sound
// resources), the file is missing or not a playable WAV, or the device has no audio output.
// module is not used.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
