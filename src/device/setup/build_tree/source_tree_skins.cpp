// Linked into the programs of the build folder alone: the paths below are the build machine's.
#include "device/host/host.h"
#include "device/setup/build_tree.h"

namespace device {

std::optional<std::string> SourceTreeSkins(const std::string& executableFolder) {
    if (host::SameFolder(executableFolder, ORACULIX_BUILD_FOLDER)) {
        return ORACULIX_SOURCE_SKINS;
    }
    return std::nullopt;
}

}  // namespace device
