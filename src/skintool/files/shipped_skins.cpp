/*
 * Finds a shipped skin by trying the installed skin folders, worked out from where the running
 * executable lies, in the order they are given.
 */
#include "skintool/files/shipped_skins.h"

#include "device/host/host.h"
#include "device/setup/program_folder.h"

namespace skintool {
namespace {

std::string ExecutableFolder() {
    const std::string executable = device::host::RunningExecutable();
    const std::size_t cut = executable.rfind('/');
    return cut == std::string::npos ? "." : executable.substr(0, cut);
}

}  // namespace

std::string ShippedSkin(const std::string& name) {
    for (const std::string& folder : device::InstalledSkinFolders(ExecutableFolder())) {
        const std::string skin = folder + "/" + name;
        // A folder counts as a skin only when it holds this file; the first match wins.
        if (device::host::KindOf(skin + "/OraculixMainForm.ini") == device::host::PathKind::File) {
            return skin;
        }
    }
    return "";
}

}  // namespace skintool
