/*
 * Records every requested path, even one that fails to open, and plays nothing; success needs a
 * file that starts with RIFF and audioWorks set in the headless state.
 */
#include <cstdio>

#include "device/backend.h"
#include "device/headless/state.h"

namespace backend {

bool PlayWave(const std::string& hostPath) {
    headless::State& device = headless::Device();
    device.playedSounds.push_back(hostPath);
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char riff[4] = {};
    const bool isWave = std::fread(riff, 1, 4, file) == 4 && riff[0] == 'R' && riff[1] == 'I' &&
                        riff[2] == 'F' && riff[3] == 'F';
    std::fclose(file);
    return isWave && device.audioWorks;
}

}  // namespace backend
