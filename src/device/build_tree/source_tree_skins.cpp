// Linked into the programs of the build folder alone: the paths below are the build machine's.
#include <cstdlib>
#include <cstring>

#include "device/build_tree.h"

namespace {

bool SameFolder(const std::string& a, const std::string& b) {
    char realA[4096];
    char realB[4096];
    return realpath(a.c_str(), realA) != nullptr && realpath(b.c_str(), realB) != nullptr &&
           std::strcmp(realA, realB) == 0;
}

}  // namespace

namespace device {

std::optional<std::string> SourceTreeSkins(const std::string& executableFolder) {
    if (SameFolder(executableFolder, ORACULIX_BUILD_FOLDER)) {
        return ORACULIX_SOURCE_SKINS;
    }
    return std::nullopt;
}

}  // namespace device
