/*
 * Logs the path first, then succeeds only for non-empty wave bytes while audioWorks is set;
 * nothing is decoded.
 */
#include "device/backends/backend.h"
#include "device/backends/headless/state.h"

namespace backend {

bool PlayWave(const std::string& hostPath, const std::vector<std::uint8_t>& wave) {
    headless::State& device = headless::Device();
    device.playedSounds.push_back(hostPath);
    return !wave.empty() && device.audioWorks;
}

}  // namespace backend
