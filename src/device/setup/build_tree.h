// Whether the running program is the one in the build folder of a source tree. That program
// reads the source tree's skins, so a change to a skin shows at the next start with nothing
// copied; an installed program holds no path of the machine it was built on.
#pragma once

#include <optional>
#include <string>

namespace device {

// The source tree's skins folder when executableFolder is the build folder this program was
// built in; nothing for an installed program, or a build-tree program copied elsewhere.
//
// Defined twice: device/installed_program.cpp in the device library says nothing, and
// device/build_tree/source_tree_skins.cpp, linked into the build folder's programs alone,
// takes its place there (the linker takes an object given to it before it looks in a library).
std::optional<std::string> SourceTreeSkins(const std::string& executableFolder);

}  // namespace device
