// Alone in its file, so that the build folder's programs can give their own definition.
#include "device/setup/build_tree.h"

namespace device {

std::optional<std::string> SourceTreeSkins(const std::string&) {
    return std::nullopt;
}

}  // namespace device
