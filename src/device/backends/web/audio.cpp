// Sound through WebAudio (page.js): the bytes the device read and checked are decoded once
// per file by the browser, and each sound stops the one playing.
#include <climits>

#include "device/backends/backend.h"
#include "device/backends/web/page.h"

namespace backend {

bool PlayWave(const std::string& hostPath, const std::vector<std::uint8_t>& wave) {
    if (wave.empty() || wave.size() > INT_MAX) {
        return false;
    }
    return oraculix_page_play_wave(hostPath.c_str(), wave.data(), static_cast<int>(wave.size())) !=
           0;
}

}  // namespace backend
